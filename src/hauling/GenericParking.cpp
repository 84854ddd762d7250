/*
 * Filters trigger entries by tag and then does two separate things: the freeze, repeated on each
 * matching entry, and the arrival with chime and events, done once. The `reached` flag separates
 * them and is never cleared here.
 */
#include "hauling/GenericParking.h"

#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace dig {

namespace {
constexpr const char* kArrivalClip = "parkedChime"; // a bright chime: the machine is where it should be
} // namespace

void GenericParking::triggerEntered(Collider& other) {
    if (other.object().tag() != Tag) return;
    runtime().log().write("reached");
    // Comes before the `reached` test, so a body made movable again after arrival is frozen on its
    // next entry.
    if (fixrigidbody) {
        if (RigidBody* body = car.get())
            body->setKinematic(true);
        else
            reportUnset(*this, "car");
    }
    if (reached) return;
    // Set before the events run, so another entry caused by them cannot fire `completion` a second
    // time.
    reached = true;
    report_.playOnce(*this, kArrivalClip);
    completion.invoke(runtime().log());
}

DIG_REGISTER_TYPE(GenericParking, t) {
    t.field("completion", &GenericParking::completion);
    t.field("Tag", &GenericParking::Tag);
    t.field("fixrigidbody", &GenericParking::fixrigidbody);
    t.optionalField("car", &GenericParking::car);
    t.optionalField("player", &GenericParking::player);
    t.optionalField("levelPos", &GenericParking::levelPos);
}

} // namespace dig
