/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks. Once per step, collect
 * gathers the touches someone hears, sorted by pair key, and deliver merges them with the pairs of
 * the step before, builds a list of events and then calls the receivers. Callbacks may take
 * colliders out meanwhile: colliderLeft marks their pairs as gone and sends the exits at once, and
 * pairs_ is not shrunk until busy_ is back to 0, because the waiting events refer to pairs by
 * index.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ManifoldDispatcher.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Receivers.h"
#include "platform/physics/RigidBody.h"

namespace dig {

namespace physics {

namespace {

constexpr int manifoldsAhead = 8;

// A manifold keeps its bodies and its point count just past its contact points, in one cache line.
const void* countAndBodies(const btPersistentManifold* m) { return &m->getContactPoint(0) + MANIFOLD_CACHE_SIZE; }

// Null when the body sits on the collider's own object, so that toReceivers does not call the same
// object twice.
GameObject* bodyObject(const ColliderEntry& e) {
    GameObject* o = e.owner ? e.owner->object : nullptr;
    return o != e.object ? o : nullptr;
}

bool listens(const ColliderEntry& e) { return e.object && e.listens; }

// The body's object is looked up before the first callback runs, so changes made by that callback
// do not alter who is called second.
template <class F> void toReceivers(ColliderEntry& e, F&& f) {
    if (!e.object || !listens(e)) return;
    GameObject* second = bodyObject(e);
    forEachReceiver(*e.object, f);
    if (second) forEachReceiver(*second, f);
}

// Colliders of one body never report each other; two without an owner pass that test and are
// judged by motion. A trigger pair needs one side that is not static, so kinematic is enough,
// while a solid pair needs a dynamic side.
bool wantsEvents(const ColliderEntry& a, const ColliderEntry& b, bool trigger) {
    if (a.owner && a.owner == b.owner) return false;
    const Motion ma = motionOf(a);
    const Motion mb = motionOf(b);
    if (trigger) return ma != Motion::Static || mb != Motion::Static;
    return ma == Motion::Dynamic || mb == Motion::Dynamic;
}

// Velocity of the body's point from the values stored before the step: spin (0, 0, 2) at arm (1,
// 0, 0) adds (0, 2, 0). A collider without a body counts as still.
glm::vec3 velocityAt(const ColliderEntry& e, glm::vec3 point) {
    const BodyEntry* b = e.owner;
    if (!b || !b->rb) return glm::vec3(0.0f);
    const glm::vec3 centre = toGlm(b->rb->getCenterOfMassPosition());
    return b->linearBefore + glm::cross(b->angularBefore, point - centre);
}

} // namespace

void ContactTracker::collect(ManifoldDispatcher& dispatcher, std::uint64_t listenChanges) {
    touches_.clear();
    // Most manifolds join objects nobody listens to: they are picked out once, then left alone (as Bullet
    // leaves the sleeping ones) for as long as no manifold comes or goes and nobody starts or stops listening.
    if (!watching_ || watchedAtManifolds_ != dispatcher.changes() || watchedAtListens_ != listenChanges) {
        watched_.clear();
        const int n = dispatcher.getNumManifolds();
        btPersistentManifold* const* manifolds = n > 0 ? dispatcher.getInternalManifoldPointer() : nullptr;
        for (int i = 0; i < n; ++i) {
            if (i + manifoldsAhead < n) __builtin_prefetch(countAndBodies(manifolds[i + manifoldsAhead]));
            const btPersistentManifold* m = manifolds[i];
            // Objects whose colliders nobody listens to are marked by the scene sync (user index 2).
            if (m->getBody0()->getUserIndex2() || m->getBody1()->getUserIndex2()) watched_.push_back(m);
        }
        // Remembers both counts the list was made at. The kept manifold pointers may be used only
        // while the dispatcher's count stands still, since freeing a manifold moves it.
        watching_ = true;
        watchedAtManifolds_ = dispatcher.changes();
        watchedAtListens_ = listenChanges;
    }
    for (const btPersistentManifold* m : watched_) {
        const int points = m->getNumContacts();
        // A manifold can outlive its contacts, so an empty one is no touch, and its first point
        // must not be read.
        if (points == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderEntry* x = colliderOf(m->getBody0(), first.m_index0);
        ColliderEntry* y = colliderOf(m->getBody1(), first.m_index1);
        if (!x || !y || x == y || !x->live || !y->live) continue;
        // Pairs nobody hears are not tracked: a listener added later hears them enter.
        if (!listens(*x) && !listens(*y)) continue;
        const bool trigger = x->trigger || y->trigger;
        if (!wantsEvents(*x, *y, trigger)) continue;
        // Triggers need a real overlap; solids count as touching a little before they meet.
        const float limit = trigger ? 0.0f : PhysicsWorld::touchDistance;
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k) touching = m->getContactPoint(k).getDistance() < limit;
        if (!touching) continue;
        const bool flipped = x->id > y->id;
        if (flipped) std::swap(x, y);
        // The lower id goes in the upper half, so a pair has one key whichever way round Bullet
        // holds it. Ids 7 and 3 are swapped, flipped is set and the key is 3 * 2^32 + 7.
        const std::uint64_t key = (static_cast<std::uint64_t>(x->id) << 32) | y->id;
        // The manifold's place in the dispatcher keeps two manifolds of one pair in a fixed order.
        touches_.push_back({key, x, y, m, flipped, trigger, m->m_index1a});
    }
    // deliver depends on this order: it walks touches and pairs side by side, and needs touches
    // with equal keys next to each other.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
}

void ContactTracker::deliver() {
    compact();
    next_.clear();
    ended_.clear();
    events_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Merges two lists sorted by key. Old pairs 1 and 2 against touches 2 and 3 give exit 1, stay
    // 2 and enter 3. One side running out leaves only enters or only exits.
    while (i < touches_.size() || j < pairs_.size()) {
        const bool haveTouch = i < touches_.size();
        const bool havePair = j < pairs_.size();
        if (haveTouch && (!havePair || touches_[i].key <= pairs_[j].key)) {
            std::size_t last = i + 1;
            while (last < touches_.size() && touches_[last].key == touches_[i].key) ++last;
            const Touch& t = touches_[i];
            const bool stays = havePair && pairs_[j].key == t.key;
            Pair p{t.key, t.a, t.b, t.trigger};
            if (stays) p.announced = pairs_[j++].announced;
            // The pair's index is taken before the push below and fits pairs_ once the lists are
            // swapped. All touches of one key share this single event.
            events_.push_back({stays ? Kind::Stay : Kind::Enter, next_.size(), i, last});
            next_.push_back(p);
            i = last;
        } else {
            events_.push_back({Kind::Exit, ended_.size(), 0, 0});
            ended_.push_back(pairs_[j++]);
        }
    }
    pairs_.swap(next_);

    // A count rather than a flag, because a callback that removes a collider enters colliderLeft,
    // which raises it again.
    ++busy_;
    for (const Event& e : events_) deliverEvent(e);
    --busy_;
    compact();
}

void ContactTracker::deliverEvent(const Event& e) {
    if (e.kind == Kind::Exit) {
        Pair& ended = ended_[e.pair];
        if (ended.announced && !ended.gone) {
            // Marked before the callbacks run, so that colliderLeft, called from one of them, does
            // not send this exit a second time.
            ended.gone = true;
            deliverExit(ended);
        }
        return;
    }
    Pair& p = pairs_[e.pair];
    if (p.gone) return;
    // Enter and stay need both colliders still in the simulation.
    if (!p.a->live || !p.b->live) return;
    const bool enter = e.kind == Kind::Enter;
    // Set before the callbacks: if one of them removes a collider, colliderLeft finds the pair
    // announced and sends the exit that belongs to this enter.
    p.announced = true;
    ColliderEntry& a = *p.a;
    ColliderEntry& b = *p.b;
    if (p.trigger) {
        Collider& ca = *a.collider;
        Collider& cb = *b.collider;
        toReceivers(a, [&](Component& c) { enter ? c.triggerEntered(cb) : c.triggerStayed(cb); });
        // The callbacks for a may have removed either collider. The exit has then been delivered
        // already, and b must not hear an enter or stay after it.
        if (pairs_[e.pair].gone) return;
        toReceivers(b, [&](Component& c) { enter ? c.triggerEntered(ca) : c.triggerStayed(ca); });
        return;
    }
    if (listens(a)) {
        const Collision ca = describe(a, b, e.first, e.last, true);
        toReceivers(a, [&](Component& c) { enter ? c.collisionEntered(ca) : c.collisionStayed(ca); });
    }
    if (pairs_[e.pair].gone) return;
    if (listens(b)) {
        const Collision cb = describe(b, a, e.first, e.last, false);
        toReceivers(b, [&](Component& c) { enter ? c.collisionEntered(cb) : c.collisionStayed(cb); });
    }
}

void ContactTracker::deliverExit(const Pair& p) {
    ColliderEntry& a = *p.a;
    ColliderEntry& b = *p.b;
    if (!a.collider || !b.collider) return;
    Collider& ca = *a.collider;
    Collider& cb = *b.collider;
    if (p.trigger) {
        toReceivers(a, [&](Component& c) { c.triggerExited(cb); });
        toReceivers(b, [&](Component& c) { c.triggerExited(ca); });
        return;
    }
    // Only the identities are filled in; points, normal, velocity and impulse keep their zero
    // defaults for an exit.
    Collision toA;
    toA.other = &cb;
    toA.otherObject = b.object;
    toA.otherBody = b.owner ? b.owner->body : nullptr;
    toA.own = &ca;
    Collision toB;
    toB.other = &ca;
    toB.otherObject = a.object;
    toB.otherBody = a.owner ? a.owner->body : nullptr;
    toB.own = &cb;
    toReceivers(a, [&](Component& c) { c.collisionExited(toA); });
    toReceivers(b, [&](Component& c) { c.collisionExited(toB); });
}

// First marks every affected pair as gone and copies the announced ones, then delivers. A callback
// that removes another collider therefore finds these pairs marked and does not repeat their
// exits.
void ContactTracker::colliderLeft(ColliderEntry& c) {
    std::vector<Pair> leaving;
    for (Pair& p : pairs_) {
        if (p.gone || (p.a != &c && p.b != &c)) continue;
        p.gone = true;
        needsCompact_ = true;
        if (p.announced) leaving.push_back(p);
    }
    // Pairs that came apart in the step being delivered still owe their exit: give it now.
    if (busy_ > 0)
        for (Pair& p : ended_) {
            if (p.gone || (p.a != &c && p.b != &c)) continue;
            p.gone = true;
            if (p.announced) leaving.push_back(p);
        }
    ++busy_;
    for (Pair& p : leaving) deliverExit(p);
    --busy_;
    compact();
}

// Waits while any delivery runs, since erasing would shift the indices held by the events; the
// outermost call does the work.
void ContactTracker::compact() {
    if (busy_ > 0 || !needsCompact_) return;
    std::erase_if(pairs_, [](const Pair& p) { return p.gone; });
    needsCompact_ = false;
}

Collision ContactTracker::describe(const ColliderEntry& self, const ColliderEntry& other, std::size_t first,
                                   std::size_t last, bool selfIsA) const {
    Collision c;
    c.other = other.collider;
    c.otherObject = other.object;
    c.otherBody = other.owner ? other.owner->body : nullptr;
    c.own = self.collider;
    glm::vec3 normalSum(0.0f);
    for (std::size_t t = first; t < last; ++t) {
        const Touch& touch = touches_[t];
        // Bullet's normal points from the manifold's second object to its first.
        const bool selfIsBody0 = selfIsA != touch.flipped;
        // Turns the normal towards the receiver. For a in an unflipped manifold, selfIsBody0 is
        // true and the sign is +1; if flipped, a is the second object and the sign is -1.
        const float sign = selfIsBody0 ? 1.0f : -1.0f;
        const btPersistentManifold& m = *touch.manifold;
        for (int k = 0; k < m.getNumContacts(); ++k) {
            const btManifoldPoint& pt = m.getContactPoint(k);
            const glm::vec3 n = toGlm(pt.m_normalWorldOnB) * sign;
            normalSum += n;
            // Impulse and normal sum over all contacts, though only the first four are stored: two
            // manifolds of four points add eight impulses and keep four points.
            c.impulse += pt.getAppliedImpulse();
            if (c.pointCount < Collision::maxPoints) {
                ContactPoint& out = c.points[c.pointCount++];
                out.point = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
                out.normal = n;
                out.separation = pt.getDistance();
                out.impulse = pt.getAppliedImpulse();
            }
        }
    }
    // Opposite normals can cancel out; the mean then stays zero instead of being divided by a zero
    // length.
    if (glm::dot(normalSum, normalSum) > 0.0f) c.normal = glm::normalize(normalSum);
    if (c.pointCount > 0) {
        const glm::vec3 p = c.points[0].point;
        c.relativeVelocity = velocityAt(other, p) - velocityAt(self, p);
    }
    return c;
}

} // namespace physics
} // namespace dig
