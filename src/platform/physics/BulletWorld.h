#pragma once
// Internal: the Bullet objects of one simulation, made and torn down together.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/ManifoldDispatcher.h"
#include "platform/physics/PairFilter.h"

namespace dig::physics {

class BulletWorld {
public:
    explicit BulletWorld(const LayerMatrix& layers);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    [[nodiscard]] btDiscreteDynamicsWorld& world() { return *world_; }
    [[nodiscard]] ManifoldDispatcher& dispatcher() { return *dispatcher_; }
    [[nodiscard]] PairFilter& filter() { return filter_; }
    /// Takes an object out and puts it back, so that the filter is asked again about its pairs.
    void refilter(btCollisionObject& o);
    /// The same for every object (after the layer matrix changed).
    void refilterAll();
    /// Forgets every overlapping pair at once. Taking objects out one by one afterwards costs nothing per pair
    /// (Bullet scans all pairs for each object it removes), so a whole world goes in linear time.
    void dropAllPairs();
    /// A kinematic body turned dynamic without leaving the world: it is filtered as dynamic from now on and its
    /// pairs are looked for again (the ones refused while it was kinematic come in now).
    void becameDynamic(btRigidBody& body);
    /// Many objects going in at once: their pairs are found together at endBatch (one tree against tree)
    /// instead of one object at a time against a tree that grows unbalanced as they go in.
    void beginBatch();
    void endBatch();
    /// With no object left in it (between scenes), puts the broadphase and the solver back as new, so that
    /// a scene plays the same however long the scenes before it ran.
    void startOverIfEmpty();

private:
    PairFilter filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<ManifoldDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

} // namespace dig::physics
