#pragma once
// Internal: turns the touching pairs Bullet found in a step into enter, stay and exit events, and delivers
// them in pair order (pairs sort by the order their colliders entered the world).
#include <cstdint>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsEntries.h"

class btPersistentManifold;

namespace dig::physics {

class ManifoldDispatcher;

class ContactTracker {
public:
    /// Reads this step's touching pairs from the dispatcher's contact manifolds. Only manifolds with an object
    /// someone listens to are read; they are picked out again only when manifolds were made or freed or
    /// `listenChanges` (the scene sync's count of changes to who listens) moved since the last step.
    void collect(ManifoldDispatcher& dispatcher, std::uint64_t listenChanges);
    /// Delivers the events of the pairs collected last; callbacks may switch colliders off meanwhile.
    void deliver();
    /// A collider left the simulation: its partners (and its own object, if still on) hear the exit now.
    /// Afterwards no record needs the collider any more.
    void colliderLeft(ColliderEntry& c);
    [[nodiscard]] bool delivering() const { return busy_ > 0; }
    /// Pairs touching after the last step.
    [[nodiscard]] std::size_t pairCount() const { return pairs_.size(); }

private:
    struct Touch {
        std::uint64_t key;
        ColliderEntry* a; // lower id
        ColliderEntry* b;
        const btPersistentManifold* manifold;
        bool flipped; // the manifold's first object is b
        bool trigger; // either collider is a trigger (read once here, so delivery need not visit them)
        int order;    // manifold index, to keep duplicates in a fixed order
    };
    struct Pair {
        std::uint64_t key;
        ColliderEntry* a;
        ColliderEntry* b;
        bool trigger;
        bool announced = false; // its enter has been delivered
        bool gone = false;      // a collider left while the pair was touching
    };
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        std::size_t pair;  // index in pairs_ (enter, stay) or in ended_ (exit)
        std::size_t first; // touches of the pair: [first, last)
        std::size_t last;
    };

    void deliverEvent(const Event& e);
    void deliverExit(const Pair& p);
    Collision describe(const ColliderEntry& self, const ColliderEntry& other, std::size_t first, std::size_t last,
                       bool selfIsA) const;
    void compact();

    std::vector<Touch> touches_;
    std::vector<const btPersistentManifold*> watched_; // manifolds with an object someone listens to
    std::uint64_t watchedAtManifolds_ = 0;
    std::uint64_t watchedAtListens_ = 0;
    bool watching_ = false;
    std::vector<Pair> pairs_;
    std::vector<Pair> next_;
    std::vector<Pair> ended_;
    std::vector<Event> events_;
    int busy_ = 0;
    bool needsCompact_ = false;
};

} // namespace dig::physics
