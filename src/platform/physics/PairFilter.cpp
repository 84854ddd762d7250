/*
 * Tells Bullet's broadphase whether two objects may form a pair, reading each one's entry for its
 * body, layer, motion and trigger flag and then applying the layer matrix and the motion rules.
 */
#include "platform/physics/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/PhysicsEntries.h"

namespace dig::physics {

namespace {
struct Side {
    const BodyEntry* body = nullptr; // the body it belongs to, if any
    Motion motion = Motion::Static;
    bool trigger = false;
    int layer = 0;
    bool known = false;
};

Side sideOf(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjectInfo info = infoOf(o);
    Side s;
    if (info.body) {
        s = {info.body, info.body->motion, false, info.body->layer, true};
    } else if (info.collider) {
        const ColliderEntry& c = *info.collider;
        s = {c.owner, motionOf(c), c.trigger, c.layer, true};
    }
    return s;
}
} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const Side x = sideOf(a);
    const Side y = sideOf(b);
    if (!x.known || !y.known) return true; // objects the world did not make (benchmarks, tools)
    if (!layers_->collides(x.layer, y.layer)) return false;
    // Parts of one body, such as its solids and the triggers riding on it, never pair up.
    if (x.body && x.body == y.body) return false;
    // A trigger needs one side that moves at all, so kinematic against static passes here, while
    // two solids need a dynamic side.
    if (x.trigger || y.trigger) return x.motion != Motion::Static || y.motion != Motion::Static;
    return x.motion == Motion::Dynamic || y.motion == Motion::Dynamic;
}

} // namespace dig::physics
