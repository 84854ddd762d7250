/*
 * Passes a collider's life and changes on to the physics world. Switching on goes through the
 * runtime's PhysicsWorld service, while switching off, destruction and property changes use the
 * stored world pointer and do nothing when it is null. Setters ignore an unchanged value; only
 * shapeChanged reports with true, the others with false.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/PhysicsWorld.h"

namespace dig {

Collider::~Collider() {
    if (world) world->colliderOff(*this);
}

void Collider::setTrigger(bool on) {
    if (on == trigger_) return;
    trigger_ = on;
    if (world) world->colliderChanged(*this, false);
}

void Collider::setCenter(glm::vec3 c) {
    if (c == center_) return;
    center_ = c;
    if (world) world->colliderChanged(*this, false);
}

RigidBody* Collider::attachedBody() const { return entry && entry->owner ? entry->owner->body : nullptr; }

void Collider::switchedOn() { runtime().service<PhysicsWorld>().colliderOn(*this); }

void Collider::switchedOff() {
    if (world) world->colliderOff(*this);
}

void Collider::shapeChanged() {
    if (world) world->colliderChanged(*this, true);
}

DIG_REGISTER_TYPE(Collider, t) {
    t.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
    t.property("center", &Collider::center, &Collider::setCenter, {-10000, 10000});
}

} // namespace dig
