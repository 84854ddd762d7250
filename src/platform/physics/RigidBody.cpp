/*
 * Keeps a body's settings and turns velocity changes and pushes into calls on its Bullet body.
 * Changing mass, kinematic flag or centre asks the world for a rebuild, and until that happens the
 * Bullet body counts as out of date. In that gap velocities and linear pushes collect in
 * `pending`, and the velocity getters add them to the last built motion, so callers see the effect
 * at once. Gravity and constraint changes reach the world without a rebuild, and drag is only
 * stored.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/PhysicsWorld.h"

namespace dig {

namespace {
// Keeps the divisions by mass_ in addImpulse and addForce finite: a mass of 0 or below becomes
// 1e-4.
constexpr float minimumMass = 1e-4f;
// Below this distance from the centre a push goes straight up.
constexpr float explosionCentreEpsilon = 1e-5f;

/// The Bullet body, when it stands for the body as it is set up now.
btRigidBody* simulated(const RigidBody& b) {
    // An entry can exist while its body is out of the world, and a dirty one still carries the old
    // mass or motion type. Both give null, which sends velocities and linear pushes to `pending`.
    return b.entry && b.entry->inWorld && !b.entry->structureDirty ? b.entry->rb.get() : nullptr;
}

/// The Bullet body as it was last built, if any (its velocity is the body's until a rebuild).
const btRigidBody* built(const RigidBody& b) { return b.entry && b.entry->rb ? b.entry->rb.get() : nullptr; }
} // namespace

RigidBody::~RigidBody() {
    if (world) world->bodyOff(*this);
}

void RigidBody::setMass(float kg) {
    kg = std::max(kg, minimumMass);
    // Compared after clamping, so setMass(0) on a body already at 1e-4 causes no rebuild.
    if (kg == mass_) return;
    mass_ = kg;
    settingsChanged();
}

void RigidBody::setDrag(float perSecond) { drag_ = std::max(perSecond, 0.0f); }
void RigidBody::setAngularDrag(float perSecond) { angularDrag_ = std::max(perSecond, 0.0f); }

void RigidBody::setKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    settingsChanged();
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    if (world) world->bodyChanged(*this, false);
}

void RigidBody::setConstraints(int freezeBits) {
    // Bits outside Freeze::all are dropped: 64 | 1 is stored as 1.
    constraints_ = freezeBits & Freeze::all;
    if (world) world->bodyChanged(*this, false);
}

void RigidBody::setCenterOfMass(glm::vec3 local) {
    if (local == centerOfMass_) return;
    centerOfMass_ = local;
    settingsChanged();
}

void RigidBody::settingsChanged() {
    if (world) world->bodyChanged(*this, true);
}

glm::vec3 RigidBody::velocity() const {
    if (const btRigidBody* rb = simulated(*this)) return physics::toGlm(rb->getLinearVelocity());
    const btRigidBody* last = built(*this);
    // A stored velocity replaces the last built one and the changes add to it. With 2 m/s built,
    // addVelocity(3) reads back as 5; setVelocity(1) after that reads as 1.
    return pending.velocity.value_or(last ? physics::toGlm(last->getLinearVelocity()) : glm::vec3(0.0f)) +
           pending.velocityChange;
}

void RigidBody::setVelocity(glm::vec3 v) {
    btRigidBody* rb = simulated(*this);
    if (!rb) {
        pending.velocity = v;
        // An absolute velocity overrides earlier pushes; later ones add on top of it.
        pending.velocityChange = glm::vec3(0.0f);
        return;
    }
    if (kinematic_) return;
    // The factor is 0 on frozen axes, so with positionY frozen (1, 2, 3) becomes (1, 0, 3).
    rb->setLinearVelocity(physics::toBt(v) * rb->getLinearFactor());
    rb->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    if (const btRigidBody* rb = simulated(*this)) return physics::toGlm(rb->getAngularVelocity());
    const btRigidBody* last = built(*this);
    return pending.angularVelocity.value_or(last ? physics::toGlm(last->getAngularVelocity()) : glm::vec3(0.0f)) +
           pending.angularChange;
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
    btRigidBody* rb = simulated(*this);
    if (!rb) {
        pending.angularVelocity = w;
        pending.angularChange = glm::vec3(0.0f);
        return;
    }
    if (kinematic_) return;
    rb->setAngularVelocity(physics::toBt(w) * rb->getAngularFactor());
    rb->activate(true);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    if (const btRigidBody* rb = simulated(*this)) return physics::toGlm(rb->getCenterOfMassPosition());
    // Worked out from the current setting, so a centre just changed counts before the rebuild.
    return transform().transformPoint(centerOfMass_);
}

void RigidBody::addVelocity(glm::vec3 v) {
    if (kinematic_) return;
    btRigidBody* rb = simulated(*this);
    if (!rb) {
        pending.velocityChange += v;
        return;
    }
    // Bullet divides an impulse by the mass, so multiplying first cancels it: 3 m/s on 2 kg is 6
    // N·s, which adds 3 m/s again.
    rb->applyCentralImpulse(physics::toBt(v) * mass_);
    rb->activate(true);
}

void RigidBody::addImpulse(glm::vec3 newtonSeconds) {
    if (kinematic_) return;
    btRigidBody* rb = simulated(*this);
    if (!rb) {
        // Uses the mass at the time of the call; a later setMass does not rescale what is stored.
        pending.velocityChange += newtonSeconds / mass_;
        return;
    }
    rb->applyCentralImpulse(physics::toBt(newtonSeconds));
    rb->activate(true);
}

void RigidBody::addForce(glm::vec3 newtons) {
    if (kinematic_) return;
    btRigidBody* rb = simulated(*this);
    if (!rb) {
        // Kept as the change of velocity it will make over one step.
        pending.velocityChange += newtons / mass_ * runtime().time().fixedDeltaTime();
        return;
    }
    rb->applyCentralForce(physics::toBt(newtons));
    rb->activate(true);
}

void RigidBody::addForceAt(glm::vec3 newtons, glm::vec3 worldPoint) {
    btRigidBody* rb = simulated(*this);
    if (!rb || kinematic_) {
        // Without a simulated body the turning part is lost and only the linear push is kept; for
        // a kinematic body addForce does nothing.
        addForce(newtons);
        return;
    }
    // Bullet takes the point as an offset from the centre of mass in world axes; an offset of zero
    // gives no torque.
    rb->applyForce(physics::toBt(newtons), physics::toBt(worldPoint) - rb->getCenterOfMassPosition());
    rb->activate(true);
}

void RigidBody::addImpulseAt(glm::vec3 newtonSeconds, glm::vec3 worldPoint) {
    btRigidBody* rb = simulated(*this);
    if (!rb || kinematic_) {
        addImpulse(newtonSeconds);
        return;
    }
    rb->applyImpulse(physics::toBt(newtonSeconds), physics::toBt(worldPoint) - rb->getCenterOfMassPosition());
    rb->activate(true);
}

void RigidBody::addTorque(glm::vec3 newtonMetres) {
    btRigidBody* rb = simulated(*this);
    // Without the built shape there is no inertia to turn a torque into spin; it is dropped.
    if (!rb || kinematic_) return;
    rb->applyTorque(physics::toBt(newtonMetres));
    rb->activate(true);
}

void RigidBody::addTorqueImpulse(glm::vec3 newtonMetreSeconds) {
    btRigidBody* rb = simulated(*this);
    if (!rb || kinematic_) return;
    rb->applyTorqueImpulse(physics::toBt(newtonMetreSeconds));
    rb->activate(true);
}

void RigidBody::pushAwayFrom(glm::vec3 centre, float strength, float radius, float lift, PushKind kind) {
    const glm::vec3 at = worldCenterOfMass();
    // Only the direction uses the lowered centre; the fade uses the real one. Centre at the
    // origin, lift 1, radius 4, strength 10, body at (2, 0, 0): the scale is 1 - 2/4 = 0.5 and the
    // direction (2, 1, 0) normalised, so the push is about (4.5, 2.2, 0).
    const glm::vec3 from = centre - glm::vec3(0.0f, lift, 0.0f);
    const glm::vec3 d = at - from;
    const float distance = glm::length(d);
    float scale = 1.0f;
    if (radius > 0.0f) {
        const float reach = glm::length(at - centre);
        if (reach > radius) return;
        scale = 1.0f - reach / radius;
    }
    const glm::vec3 dir = distance > explosionCentreEpsilon ? d / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 push = dir * (strength * scale);
    if (kind == PushKind::Impulse) addImpulse(push);
    else addForce(push);
}

bool RigidBody::isSleeping() const {
    const btRigidBody* rb = simulated(*this);
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
    btRigidBody* rb = simulated(*this);
    // forceActivationState would overwrite the state that keeps a body awake for good, so such a
    // body is left as it is.
    if (!rb || rb->getActivationState() == DISABLE_DEACTIVATION) return;
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (btRigidBody* rb = simulated(*this)) rb->activate(true);
}

void RigidBody::switchedOn() { runtime().service<PhysicsWorld>().bodyOn(*this); }

void RigidBody::switchedOff() {
    if (world) world->bodyOff(*this);
}

// Properties go through the same setters as code, so reflected values are clamped and ask for
// rebuilds too, and a velocity set before the body is simulated waits in `pending`.
DIG_REGISTER_TYPE(RigidBody, t) {
    t.property("mass", &RigidBody::mass, &RigidBody::setMass, {0.001, 1e6});
    t.property("drag", &RigidBody::drag, &RigidBody::setDrag, {0, 1000});
    t.property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag, {0, 1000});
    t.property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic);
    t.property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity);
    t.property("constraints", &RigidBody::constraints, &RigidBody::setConstraints);
    t.property("centerOfMass", &RigidBody::centerOfMass, &RigidBody::setCenterOfMass, {-1000, 1000});
    t.property("velocity", &RigidBody::velocity, &RigidBody::setVelocity, {-100000, 100000});
    t.property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity, {-100000, 100000});
}

} // namespace dig
