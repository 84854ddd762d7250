#pragma once
// Internal: the broadphase test that decides which pairs of Bullet objects are looked at (see the event rule
// in PhysicsWorld.h). Pairs it refuses are never tested, so they cost nothing.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "platform/physics/LayerMatrix.h"

namespace dig::physics {

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& layers) : layers_(&layers) {}
    void setLayers(const LayerMatrix& layers) { layers_ = &layers; }

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const LayerMatrix* layers_;
};

} // namespace dig::physics
