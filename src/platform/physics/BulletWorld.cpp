#include "platform/physics/BulletWorld.h"

namespace dig::physics {

BulletWorld::BulletWorld(const LayerMatrix& layers)
    : filter_(layers), config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<ManifoldDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Bounds of sleeping and static objects are refreshed by us when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
    dropAllPairs();
    // Everything the world still holds belongs to entries that are torn down after it.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

void BulletWorld::dropAllPairs() {
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // Removing the last pair moves nothing else.
    while (pairs.size() > 0) {
        const btBroadphasePair& last = pairs[pairs.size() - 1];
        cache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, dispatcher_.get());
    }
}

void BulletWorld::becameDynamic(btRigidBody& body) {
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (!proxy) return;
    // What addRigidBody gives a dynamic body.
    proxy->m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
    proxy->m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    world_->updateSingleAabb(&body);
    broadphase_->setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher_.get());
}

void BulletWorld::startOverIfEmpty() {
    if (world_->getNumCollisionObjects() != 0) return;
    // The tree's update stage, its proxy ids and the solver's seed otherwise carry over from earlier scenes.
    broadphase_->resetPool(dispatcher_.get());
    solver_->reset();
}

void BulletWorld::beginBatch() { broadphase_->m_deferedcollide = true; }

void BulletWorld::endBatch() {
    if (!broadphase_->m_deferedcollide) return;
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
    broadphase_->m_deferedcollide = false;
}

void BulletWorld::refilter(btCollisionObject& o) {
    if (!o.getBroadphaseHandle()) return;
    // Pairs are filtered only when they are made, so the object goes out and comes back in.
    if (auto* body = btRigidBody::upcast(&o)) {
        world_->removeRigidBody(body);
        world_->addRigidBody(body);
    } else {
        world_->removeCollisionObject(&o);
        world_->addCollisionObject(&o);
    }
}

void BulletWorld::refilterAll() {
    btAlignedObjectArray<btCollisionObject*> objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) refilter(*objects[i]);
}

} // namespace dig::physics
