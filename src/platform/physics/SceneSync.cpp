/*
 * Mirrors the scene's colliders and rigid bodies as Bullet objects. Colliders that change and
 * entries that leave are only marked, and refresh() works the marks off in a fixed order: dead
 * entries go, colliders find their owning body, bodies are moved or rebuilt, then triggers and
 * ownerless colliders are placed as objects of their own. Transform versions show what has moved
 * since the last look. Entries are kept in order of arrival, and each pass walks them in that
 * order.
 */
#include "platform/physics/SceneSync.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"

namespace dig::physics {

namespace {
// From this many kinematic bodies let go in one refresh, and a quarter of all, Bullet looks for their pairs
// all at once: one tree against tree beats one body at a time, but its cost grows with the whole scene.
// (New bodies keep going in one at a time, in the order that decides how a scene first settles.)
constexpr std::size_t batchFrom = 32;
constexpr std::size_t batchShareOf = 4;

// A set freeze bit gives 0 on its axis and a clear one 1, so positionY alone gives (1, 0, 1).
btVector3 axisFactors(int bits, int x, int y, int z) {
    return btVector3((bits & x) ? 0.0f : 1.0f, (bits & y) ? 0.0f : 1.0f, (bits & z) ? 0.0f : 1.0f);
}

// A solid collider with an owner is part of that body's shape, while a trigger stays a separate
// object even when it rides on a body. A blocked collider is in the simulation in neither form.
bool isStandalone(const ColliderEntry& c) { return !c.blocked && (c.trigger || !c.owner); }

bool takesContacts(const Component& c) {
    return !c.removed() && !dynamic_cast<const Collider*>(&c) && !dynamic_cast<const RigidBody*>(&c);
}

bool objectListens(const GameObject& o) {
    for (const auto& c : o.components())
        if (takesContacts(*c)) return true;
    return false;
}

/// Notes whether any component that would receive this collider's events could take them (only the
/// physics components themselves cannot), so that pairs nobody hears cost nothing.
void refreshListens(ColliderEntry& c) {
    GameObject* second = c.owner && c.owner->object != c.object ? c.owner->object : nullptr;
    // Both component counts are packed into one number, 3 and 5 giving 12293, so the scan with its
    // dynamic casts runs again only when that number changes.
    const std::size_t seen = c.object->components().size() * 4096 + (second ? second->components().size() : 0);
    if (seen == c.seenComponents) return;
    c.seenComponents = seen;
    c.listens = objectListens(*c.object) || (second && objectListens(*second));
}
} // namespace

// forceActivationState also overrides DISABLE_DEACTIVATION, so that state is tested first.
// Clearing the timer restarts the countdown to sleep; otherwise a body woken late in it could doze
// off again almost at once.
void SceneSync::wake(btRigidBody& rb) {
    if (rb.getActivationState() != DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
}

SceneSync::SceneSync(BulletWorld& bullet, Log& log) : bullet_(bullet), log_(log) {}

SceneSync::~SceneSync() {
    // Bullet holds plain pointers to the objects, so pairs and bodies leave its world before the
    // entries that own them are freed.
    bullet_.dropAllPairs();
    for (auto& b : bodies_) takeOut(*b);
    for (auto& c : colliders_) removeStandalone(*c);
}

ColliderEntry& SceneSync::addCollider(Collider& c) {
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->object = &c.object();
    // Colliders and bodies draw from one counter, so an id is unique across both and rises with
    // arrival.
    e->id = nextId_++;
    e->trigger = c.isTrigger();
    e->layer = c.object().layer();
    colliders_.push_back(std::move(e));
    // The entry lives on the heap behind its unique_ptr, so this reference survives growth of the
    // vector. It ends when collectGarbage erases the entry.
    return *colliders_.back();
}

// The entry is only marked here, because its owner's member list and Bullet may still point to it;
// collectGarbage unhooks both before erasing it.
void SceneSync::colliderLeft(ColliderEntry& e) {
    e.live = false;
    garbage_ = true;
}

// For a component that is going away: the back pointers are cleared at once, while the entry waits
// for collectGarbage. Passes after that one may use `object` and `collider` because only live
// entries are left.
void SceneSync::colliderGone(ColliderEntry& e) {
    if (e.live) colliderLeft(e);
    e.collider = nullptr;
    e.object = nullptr;
}

void SceneSync::colliderChanged(ColliderEntry& e, bool shape) {
    if (shape) e.shapeDirty = true;
    e.ownerDirty = true;
    e.poseDirty = true;
    e.seenVersion = ~0u;
    // Marks the body for a rebuild. From here until then RigidBody treats it as not simulated and
    // stores pushes in `pending`.
    if (e.owner) e.owner->structureDirty = true;
}

BodyEntry& SceneSync::addBody(RigidBody& b) {
    auto e = std::make_unique<BodyEntry>();
    e->body = &b;
    e->object = &b.object();
    e->id = nextId_++;
    e->layer = b.object().layer();
    bodies_.push_back(std::move(e));
    // Colliders on this object or below may now belong to it.
    markSubtree(b.object());
    return *bodies_.back();
}

// Walks the whole subtree with its own stack, also below children that have a body of their own;
// findOwner later gives those colliders to the nearer body.
void SceneSync::markSubtree(const GameObject& root) {
    std::vector<const Transform*> open{&root.transform()};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& comp : t->object().components())
            if (const auto* c = dynamic_cast<const Collider*>(comp.get()); c && c->entry) c->entry->ownerDirty = true;
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
}

void SceneSync::setOwner(ColliderEntry& c, BodyEntry* owner) {
    if (c.owner == owner) return;
    if (BodyEntry* old = c.owner) {
        // Removes in constant time by moving the last member into the gap: taking A out of A, B, C
        // leaves C, B, and C's slot becomes 0. When `c` is itself the last, it is written over
        // itself and popped. Member order may change.
        ColliderEntry* last = old->members.back();
        old->members[c.memberSlot] = last;
        last->memberSlot = c.memberSlot;
        old->members.pop_back();
    }
    c.owner = owner;
    if (owner) {
        c.memberSlot = owner->members.size();
        owner->members.push_back(&c);
    }
}

void SceneSync::bodyLeft(BodyEntry& e) {
    e.live = false;
    garbage_ = true;
    // On the next refresh these colliders look for an owner again.
    for (ColliderEntry* c : e.members) c->ownerDirty = true;
}

void SceneSync::bodyGone(BodyEntry& e) {
    if (e.live) bodyLeft(e);
    e.body = nullptr;
    e.object = nullptr;
}

void SceneSync::setGravity(glm::vec3 g) {
    gravity_ = g;
    bullet_.world().setGravity(toBt(g));
    // Bullet hands new gravity to awake bodies only. applySettings reaches sleeping ones too and
    // wakes the dynamic ones, so a resting body reacts.
    for (auto& b : bodies_)
        if (b->live && b->rb) applySettings(*b);
}

void SceneSync::refilterAll() {
    for (auto& c : colliders_) c->ownerDirty = true;
    bullet_.refilterAll();
}

void SceneSync::applySettings(BodyEntry& e) {
    if (!e.rb || !e.body) return;
    const RigidBody& body = *e.body;
    btRigidBody& rb = *e.rb;
    int flags = rb.getFlags();
    if (body.useGravity() && e.motion == Motion::Dynamic) {
        rb.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(toBt(gravity_));
    } else {
        // Without this flag Bullet would put the world's gravity back when the body is added to
        // the world or the world's gravity changes.
        rb.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    const int k = body.constraints();
    const btVector3 lf = axisFactors(k, Freeze::positionX, Freeze::positionY, Freeze::positionZ);
    const btVector3 af = axisFactors(k, Freeze::rotationX, Freeze::rotationY, Freeze::rotationZ);
    rb.setLinearFactor(lf);
    rb.setAngularFactor(af);
    if (e.motion == Motion::Dynamic) {
        // The factors only scale later impulses and forces, so speed already present along a newly
        // frozen axis would carry on if it were not removed here.
        rb.setLinearVelocity(rb.getLinearVelocity() * lf);
        rb.setAngularVelocity(rb.getAngularVelocity() * af);
        wake(rb);
    }
}

// ---- Before a step ---------------------------------------------------------------------------------------

void SceneSync::refresh() {
    // Order matters: dead entries may have null objects, so they go before anything reads a
    // transform. Colliders come before bodies because they decide owners and mark bodies for
    // rebuilding.
    collectGarbage();
    bullet_.startOverIfEmpty();
    placeColliders();
    placeBodies();
    placeStandalones();
}

void SceneSync::collectGarbage() {
    if (!garbage_) return;
    garbage_ = false;
    for (auto& c : colliders_) {
        if (c->live) continue;
        if (c->owner) {
            // The built body may still use this collider's shape, so it leaves the world before
            // the entry is freed and is rebuilt from its remaining members.
            takeOut(*c->owner);
            c->owner->structureDirty = true;
            setOwner(*c, nullptr);
        }
        removeStandalone(*c);
    }
    std::erase_if(colliders_, [](const std::unique_ptr<ColliderEntry>& c) { return !c->live; });
    for (auto& b : bodies_) {
        if (b->live) continue;
        takeOut(*b);
        // takeOut does nothing for a body already out of the world, so the vehicle is detached
        // here as well.
        if (b->vehicle) b->vehicle->detachChassis();
        for (ColliderEntry* c : b->members) {
            // Cleared by hand, since setOwner would change the list this loop is walking.
            c->owner = nullptr;
            c->ownerDirty = true;
        }
        b->members.clear();
    }
    std::erase_if(bodies_, [](const std::unique_ptr<BodyEntry>& b) { return !b->live; });
}

// The nearest RigidBody upwards decides, even when it is not live: the collider is then blocked,
// rather than passed to a body higher up or made static. With no RigidBody at all the result is
// empty, meaning static scenery.
SceneSync::Owner SceneSync::findOwner(const GameObject& o) const {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (const RigidBody* rb = t->object().getComponent<RigidBody>()) {
            if (rb->entry && rb->entry->live) return {rb->entry, false};
            return {nullptr, true};
        }
    }
    return {};
}

void SceneSync::placeColliders() {
    for (auto& ptr : colliders_) {
        ColliderEntry& c = *ptr;
        if (!c.live) continue;
        const Transform& t = c.object->transform();
        const unsigned v = t.version();
        if (v != c.seenVersion) c.poseDirty = true;
        if (c.poseDirty || c.ownerDirty) {
            const Owner want = findOwner(*c.object);
            const bool trigger = c.collider->isTrigger();
            if (want.body != c.owner || trigger != c.trigger || want.blocked != c.blocked) {
                // Both the body that loses the collider and the one that gains it need a new
                // shape.
                if (c.owner) c.owner->structureDirty = true;
                if (want.body) want.body->structureDirty = true;
                // Whatever it becomes, it comes back in with the right flags.
                removeStandalone(c);
                setOwner(c, want.body);
                // A new owner can mean a second object that hears the events, so the cached count
                // is made invalid and refreshListens scans again.
                c.seenComponents = ~std::size_t(0);
                c.trigger = trigger;
                c.blocked = want.blocked;
            }
            c.ownerDirty = false;
            // Shapes are built for one scale, so a rescaled object needs a new one.
            if (t.lossyScale() != c.shapeScale) c.shapeDirty = true;
        }
        refreshListens(c);
        if (c.standalone) markListening(*c.standalone, c.listens);
        const bool solid = c.owner && !c.trigger;
        if (solid && c.shapeDirty) c.owner->structureDirty = true;
        // Bullet filters whole objects, so a solid collider takes the layer of its body's object.
        // A trigger keeps that of its own object.
        const int layer = solid ? c.owner->object->layer() : c.object->layer();
        if (layer != c.layer) {
            c.layer = layer;
            if (c.inWorld) bullet_.refilter(*c.standalone);
        }
    }
}

void SceneSync::markListening(BodyEntry& b) {
    bool listens = false;
    // The solids share one Bullet object, so one collider with listeners is enough to mark it.
    for (const ColliderEntry* c : b.solids) listens = listens || c->listens;
    markListening(*b.rb, listens);
}

void SceneSync::markListening(btCollisionObject& o, bool listens) {
    // Contact gathering skips Bullet objects that nobody listens to without looking further.
    const int mark = listens ? 1 : 0;
    if (o.getUserIndex2() == mark) return;
    o.setUserIndex2(mark);
    ++listenChanges_;
}

void SceneSync::placeBodies() {
    // Bodies whose structure stands are placed in the same pass that finds the others; those are rebuilt
    // after it, in one batch when there are many.
    std::size_t lettingGo = 0;
    bool anyDirty = false;
    for (auto& ptr : bodies_) {
        BodyEntry& b = *ptr;
        if (!b.live) continue;
        if (b.object->layer() != b.layer) {
            b.layer = b.object->layer();
            if (b.inWorld) bullet_.refilter(*b.rb);
        }
        if (!b.structureDirty) {
            placeBody(b);
            markListening(b);
            continue;
        }
        anyDirty = true;
        if (mayStayIn(b)) ++lettingGo;
        else takeOut(b);
    }
    if (!anyDirty) return;
    // With 200 entries, 40 bodies let go are not enough (40 * 4 = 160), while 50 are (200). With
    // 60 entries the floor of 32 decides.
    const bool batch = lettingGo >= batchFrom && lettingGo * batchShareOf >= bodies_.size();
    if (batch) bullet_.beginBatch();
    for (auto& ptr : bodies_) {
        BodyEntry& b = *ptr;
        if (!b.live || !b.structureDirty) continue;
        rebuild(b);
        markListening(b);
    }
    if (batch) bullet_.endBatch();
}

void SceneSync::placeBody(BodyEntry& b) {
    const Transform& t = b.object->transform();
    if (t.version() == b.seenVersion) {
        syncChildren(b, false);
        return;
    }
    // Moved (or re-parented) by code: the body jumps there; a kinematic body gets the velocity of the move.
    const btTransform pose = bodyPose(b);
    b.rb->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the step between its interpolation and world
    // transforms, so only a dynamic body has both set. Setting both for a kinematic one would make
    // it push others as if it stood still.
    if (b.motion == Motion::Dynamic) b.rb->setInterpolationWorldTransform(pose);
    wake(*b.rb);
    // Refreshes the bounds now, so that a query before the next step finds the body at its new
    // place.
    bullet_.world().updateSingleAabb(b.rb.get());
    b.seenVersion = t.version();
    syncChildren(b, true);
}

void SceneSync::syncChildren(BodyEntry& b, bool all) {
    if (!b.compound && !all) return; // a direct shape moves with the body itself
    bool changed = false;
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry& c = *b.solids[i];
        if (b.compound && (all || c.poseDirty)) {
            // The index in `solids` is also the child's index in the compound, so the two must
            // keep the same order. Passing false puts off the bounds, which are recalculated once
            // after the loop.
            b.compound->updateChildTransform(static_cast<int>(i), childPose(b, c), false);
            changed = true;
        }
        c.poseDirty = false;
        c.seenVersion = c.object->transform().version();
    }
    if (changed) {
        b.compound->recalculateLocalAabb();
        wake(*b.rb);
        if (b.inWorld) bullet_.world().updateSingleAabb(b.rb.get());
    }
}

void SceneSync::takeOut(BodyEntry& b) {
    if (!b.inWorld) return;
    // The vehicle lets go of the chassis before the body leaves the world.
    if (b.vehicle) b.vehicle->detachChassis();
    bullet_.world().removeRigidBody(b.rb.get());
    b.inWorld = false;
}

void SceneSync::removeStandalone(ColliderEntry& c) {
    if (!c.inWorld) return;
    bullet_.world().removeRigidBody(c.standalone.get());
    c.inWorld = false;
}

void SceneSync::ensureStandalone(ColliderEntry& c) {
    ensureShape(c, false);
    if (!c.standalone) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape.get());
        c.standalone = std::make_unique<btRigidBody>(info);
        c.standalone->setUserPointer(&c);
        c.standalone->setUserIndex(static_cast<int>(ObjectKind::Standalone));
    } else {
        c.standalone->setCollisionShape(c.shape.get());
    }
    const bool kinematic = c.owner != nullptr || c.movedByCode;
    // The object is reused when a collider changes role, so its old role flags are cleared first.
    int flags = c.standalone->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.standalone->setCollisionFlags(flags);
    setStandalonePose(c);
    // Makes both transforms equal, so a kinematic object does not start with the speed of a jump
    // from its former place.
    c.standalone->setInterpolationWorldTransform(c.standalone->getWorldTransform());
    // Bullet reads the static and kinematic flags while adding a body, so they must be set by now.
    bullet_.world().addRigidBody(c.standalone.get());
    c.inWorld = true;
    if (kinematic) wake(*c.standalone);
}

void SceneSync::setStandalonePose(ColliderEntry& c) {
    const Transform& t = c.object->transform();
    const glm::quat r = t.rotation();
    // The collider's centre is scaled, then turned, then moved: centre (1, 0, 0), scale 2, no
    // rotation, at (5, 0, 0) gives (7, 0, 0).
    const glm::vec3 p = t.position() + r * (c.collider->center() * t.lossyScale());
    c.standalone->setWorldTransform(toBt(p, r));
    c.seenVersion = t.version();
}

void SceneSync::placeStandalones() {
    for (auto& ptr : colliders_) {
        ColliderEntry& c = *ptr;
        if (!c.live) continue;
        if (!isStandalone(c)) {
            if (c.blocked) c.poseDirty = false;
            continue;
        }
        // A new shape goes in by removing the object and adding it again, not by swapping it while
        // in the world.
        if (c.inWorld && c.shapeDirty) removeStandalone(c);
        // Testing inWorld keeps the first placement from counting as a move. Once it is kinematic,
        // later moves take the cheaper setStandalonePose branch.
        if (c.inWorld && c.poseDirty && !c.owner && !c.movedByCode) {
            // Static scenery that code moves turns kinematic, so that it pushes bodies along.
            c.movedByCode = true;
            removeStandalone(c);
        }
        if (!c.inWorld) {
            ensureStandalone(c);
        } else if (c.poseDirty) {
            setStandalonePose(c);
            wake(*c.standalone);
        }
        c.poseDirty = false;
    }
}

btTransform SceneSync::bodyPose(const BodyEntry& b) const {
    const Transform& t = b.object->transform();
    const glm::quat r = t.rotation();
    // Bullet places a body by its centre of mass, not by the object's origin. The offset is turned
    // but not scaled here: (0, -0.5, 0) on an unrotated object at (0, 2, 0) gives (0, 1.5, 0).
    return toBt(t.position() + r * b.comOffset, r);
}

btTransform SceneSync::childPose(const BodyEntry& b, const ColliderEntry& c) const {
    const Transform& bt = b.object->transform();
    const Transform& ct = c.object->transform();
    const glm::quat br = bt.rotation();
    const glm::vec3 bp = bt.position() + br * b.comOffset;
    const glm::quat cr = ct.rotation();
    const glm::vec3 cp = ct.position() + cr * (c.collider->center() * ct.lossyScale());
    // For a unit quaternion the conjugate is the inverse, which takes world offsets into the
    // body's axes. With the body's centre at (1, 0, 0), turned 90 degrees about Y, a child at (3,
    // 0, 0) lies at (0, 0, 2). Normalising the product keeps rounding from building up in the
    // rotation.
    const glm::quat inv = glm::conjugate(br);
    return toBt(inv * (cp - bp), glm::normalize(inv * cr));
}

} // namespace dig::physics
