/*
 * Lifts an object of one fixed name while it is in the trigger. The enter and stay callbacks store
 * a reference and switch the lift on, the exit clears both, and frame() does the moving, scaled by
 * the frame time.
 */
#include "dressing/CollisionDetector.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"

namespace dig {

namespace {
constexpr const char* kLiftedName = "UpComing";
constexpr float kLiftFromHeight = 8.0f; // below this local height the object is left where it is
constexpr float kLiftSpeed = 10.0f;     // units per second
} // namespace

void CollisionDetector::triggerEntered(Collider& other) {
    inside(other.object());
}
void CollisionDetector::triggerStayed(Collider& other) {
    inside(other.object());
}

void CollisionDetector::inside(GameObject& other) {
    if (other.name() != kLiftedName) return;
    upCommingObject = &other;
    moveUp = true;
}

void CollisionDetector::triggerExited(Collider& other) {
    if (other.object().name() != kLiftedName) return;
    // With two such objects inside, either one leaving stops the lift until the other's next stay
    // event sets it again.
    upCommingObject = nullptr;
    moveUp = false;
}

void CollisionDetector::frame() {
    GameObject* lifted = upCommingObject.get();
    if (!moveUp || !lifted) return;
    Transform& t = lifted->transform();
    if (t.localPosition().y >= kLiftFromHeight)
        t.translate({0.0f, kLiftSpeed * runtime().time().deltaTime(), 0.0f}, Space::Self);
}

DIG_REGISTER_TYPE(CollisionDetector, t) {
    (void)t;
}

} // namespace dig
