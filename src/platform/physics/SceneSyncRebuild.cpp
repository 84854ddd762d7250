// Making a body's Bullet object again after its colliders, mass or motion changed.
#include "platform/physics/SceneSync.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"

namespace dig::physics {

namespace {
// Below this mass a body would make the solver unstable.
constexpr float minimumMass = 1e-4f;
// A body without colliders still needs a shape; it pairs with nothing (see PairFilter).
constexpr float placeholderRadius = 0.1f;
// Compounds with more children than this get a bounding-volume tree of their own.
constexpr std::size_t compoundTreeThreshold = 8;
} // namespace

bool SceneSync::mayStayIn(const BodyEntry& b) {
    // A kinematic body let go keeps its place in Bullet when its shape stays as it is (checked in rebuild):
    // taking it out and in again costs Bullet a scan of all pairs and all bodies, for each body let go.
    return b.inWorld && b.motion == Motion::Kinematic && b.body && !b.body->isKinematic() && !b.compound && !b.vehicle;
}

void SceneSync::ensureShape(ColliderEntry& c, bool movable) {
    const glm::vec3 scale = c.object->transform().lossyScale();
    if (c.shape && !c.shapeDirty && c.shapeScale == scale &&
        (c.shapeMovable == movable || !c.collider->shapeDependsOnMotion()))
        return;
    c.shape = c.collider->makeShape(scale, movable);
    c.shapeScale = scale;
    c.shapeMovable = movable;
    c.shapeDirty = false;
}

void SceneSync::rebuild(BodyEntry& b) {
    RigidBody& body = *b.body;
    const Transform& t = b.object->transform();
    b.solids.clear();
    b.triggers.clear();
    for (ColliderEntry* c : b.members)
        if (c->live) (c->trigger ? b.triggers : b.solids).push_back(c);
    // Compound children and rider order follow the order the colliders entered the world.
    const auto byId = [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; };
    std::sort(b.solids.begin(), b.solids.end(), byId);
    std::sort(b.triggers.begin(), b.triggers.end(), byId);
    const bool kinematic = body.isKinematic();
    // A body let go by code starts at rest, whatever its kinematic motion was.
    const bool released = b.rb && b.motion == Motion::Kinematic && !kinematic;
    b.motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
    b.layer = b.object->layer();
    b.comOffset = body.centerOfMass() * t.lossyScale();
    for (ColliderEntry* c : b.solids) ensureShape(*c, !kinematic);

    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    const bool direct = b.solids.size() == 1 && b.solids[0]->object == b.object &&
                        b.solids[0]->collider->center() == glm::vec3(0.0f) && b.comOffset == glm::vec3(0.0f);
    if (direct) {
        shape = b.solids[0]->shape.get();
    } else if (b.solids.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(placeholderRadius);
        shape = b.placeholder.get();
    } else {
        compound = std::make_unique<btCompoundShape>(b.solids.size() > compoundTreeThreshold,
                                                     static_cast<int>(b.solids.size()));
        for (ColliderEntry* c : b.solids) compound->addChildShape(childPose(b, *c), c->shape.get());
        shape = compound.get();
    }

    const float mass = kinematic ? 0.0f : std::max(body.mass(), minimumMass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    const btTransform pose = bodyPose(b);
    const bool fresh = !b.rb;
    // Let go in place (see mayStayIn): only the motion changes, not what Bullet collides.
    const bool inPlace = b.inWorld && !compound && shape == b.rb->getCollisionShape() && !kinematic;
    if (b.inWorld && !inPlace) takeOut(b);
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b);
        b.rb->setUserIndex(static_cast<int>(ObjectKind::Body));
    } else {
        if (!inPlace) b.rb->setCollisionShape(shape);
        b.rb->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    // setMassProps marks mass 0 as static; a body is never static here.
    int flags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.rb->setCollisionFlags(flags);
    b.rb->updateInertiaTensor();
    // A fresh or released body starts at rest; motion asked for meanwhile comes on top.
    btVector3 v(0, 0, 0);
    btVector3 w(0, 0, 0);
    if (!kinematic) {
        const RigidBody::PendingMotion& p = body.pending;
        if (!fresh && !released) {
            v = b.rb->getLinearVelocity();
            w = b.rb->getAngularVelocity();
        }
        if (p.velocity) v = toBt(*p.velocity);
        if (p.angularVelocity) w = toBt(*p.angularVelocity);
        v += toBt(p.velocityChange);
        w += toBt(p.angularChange);
    }
    body.pending = {};
    b.rb->setLinearVelocity(v);
    b.rb->setAngularVelocity(w);
    applySettings(b);
    if (inPlace) bullet_.becameDynamic(*b.rb);
    else bullet_.world().addRigidBody(b.rb.get());
    b.inWorld = true;
    wake(*b.rb);
    if (b.vehicle && !kinematic) b.vehicle->attachChassis(bullet_.world(), *b.rb, b.comOffset, t.lossyScale());
    // Riders come back in with flags that match the body's motion.
    for (ColliderEntry* c : b.triggers) removeStandalone(*c);
    b.seenVersion = t.version();
    for (ColliderEntry* c : b.solids) {
        c->poseDirty = false;
        c->seenVersion = c->object->transform().version();
    }
    b.structureDirty = false;
}

} // namespace dig::physics
