/*
 * Counts, per object, how many colliders are inside the trigger, and logs only when an object's
 * first one enters or its last one leaves. Both events resolve a collider through whoOf, so the
 * parts of one body share an entry.
 */
#include "platform/physics/TriggerLogger.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace dig {

GameObject& TriggerLogger::whoOf(const Collider& c) {
    // The body's object names the machine better than one of its parts.
    const RigidBody* body = c.attachedBody();
    return body ? body->object() : c.object();
}

void TriggerLogger::triggerEntered(Collider& other) {
    GameObject& who = whoOf(other);
    // Entries whose object reference has become empty can match no exit, so they are cleared here.
    std::erase_if(inside_, [](const Inside& i) { return !i.who; });
    for (Inside& i : inside_)
        if (i.who.get() == &who) {
            ++i.colliders;
            return;
        }
    inside_.push_back({Ref<GameObject>(&who), 1});
    note(who, "entered");
}

void TriggerLogger::triggerExited(Collider& other) {
    GameObject& who = whoOf(other);
    for (auto it = inside_.begin(); it != inside_.end(); ++it) {
        if (it->who.get() != &who) continue;
        // With two colliders inside, the first exit leaves 1 and returns silently; the second
        // removes the entry. An exit without an entry is ignored.
        if (--it->colliders > 0) return;
        inside_.erase(it);
        if (logExits) note(who, "left");
        return;
    }
}

void TriggerLogger::note(const GameObject& who, const char* what) {
    runtime().log().write(message + ": " + who.name() + " " + what + " at step " +
                          std::to_string(runtime().time().physicsStepCount()));
}

DIG_REGISTER_TYPE(TriggerLogger, t) {
    t.field("message", &TriggerLogger::message);
    t.field("logExits", &TriggerLogger::logExits);
}

} // namespace dig
