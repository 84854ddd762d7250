#pragma once
// Internal: Bullet's collision dispatcher, counting the contact manifolds it makes and frees.
#include <cstdint>

#include <btBulletDynamicsCommon.h>

namespace dig::physics {

/// Counts every change to the set of contact manifolds, so that the contact tracker can tell when the
/// manifolds it picked out at an earlier step are still exactly the ones there are.
class ManifoldDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
        ++changes_;
        return btCollisionDispatcher::getNewManifold(a, b);
    }
    void releaseManifold(btPersistentManifold* manifold) override {
        ++changes_;
        btCollisionDispatcher::releaseManifold(manifold);
    }
    /// Manifolds made and freed so far.
    [[nodiscard]] std::uint64_t changes() const { return changes_; }

private:
    std::uint64_t changes_ = 0;
};

} // namespace dig::physics
