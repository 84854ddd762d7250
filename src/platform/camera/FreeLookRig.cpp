/*
 * Orbits a camera round a smoothed pivot that trails the target. Pointer drags only change yaw and
 * pitch; the late frame then moves the pivot and places the camera from all three. The pointer
 * handler lives from switching on to switching off, and a drag belongs to the one pointer that
 * began it.
 */
#include "platform/camera/FreeLookRig.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/CameraMath.h"
#include "platform/camera/WallClipGuard.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/PointerInput.h"

namespace dig {

DIG_REGISTER_TYPE(FreeLookRig, t) {
    t.field("followTarget", &FreeLookRig::followTarget);
    t.field("distance", &FreeLookRig::distance, {0.1, 1000});
    t.field("lookHeight", &FreeLookRig::lookHeight, {-1000, 1000});
    t.field("yaw", &FreeLookRig::yaw, {-1e6, 1e6});
    t.field("pitch", &FreeLookRig::pitch, {-90, 90});
    t.field("minPitch", &FreeLookRig::minPitch, {-90, 90});
    t.field("maxPitch", &FreeLookRig::maxPitch, {-90, 90});
    t.field("degreesPerUnit", &FreeLookRig::degreesPerUnit, {0, 100});
    t.field("followSpeed", &FreeLookRig::followSpeed, {0, 1000});
}

void FreeLookRig::started() {
    if (const GameObject* t = followTarget.get()) {
        pivot_ = t->transform().position() + glm::vec3(0, lookHeight, 0);
        hasPivot_ = true;
        place();
    }
}

void FreeLookRig::orbit(glm::vec2 delta) {
    yaw = std::fmod(yaw + delta.x * degreesPerUnit, 360.0f);
    // std::clamp needs minPitch to be no greater than maxPitch. Yaw wraps instead, so it keeps its
    // precision after many turns.
    pitch = std::clamp(pitch + delta.y * degreesPerUnit, minPitch, maxPitch);
}

void FreeLookRig::switchedOn() {
    // Asked after the interface: only a finger that lands where no control takes it turns the view.
    listener_ = runtime().service<PointerInput>().addHandler(
        kPointerPriority, [this](PointerInput::Phase phase, int id, glm::vec2 at) {
            return pointer(static_cast<int>(phase), id, at);
        });
}

void FreeLookRig::switchedOff() {
    // The service is looked up without being required, since it may already be gone when the rig
    // is switched off. Clearing the drag pointer below lets a new press start a drag after the rig
    // is switched on again.
    if (auto* p = runtime().findService<PointerInput>(); p && listener_) p->removeHandler(listener_);
    listener_ = 0;
    dragPointer_ = -1;
}

bool FreeLookRig::pointer(int phase, int id, glm::vec2 at) {
    switch (static_cast<PointerInput::Phase>(phase)) {
    case PointerInput::Phase::Down:
        if (dragPointer_ >= 0) return false; // one finger turns the view
        dragPointer_ = id;
        lastDrag_ = at;
        return true;
    case PointerInput::Phase::Move:
        if (id != dragPointer_) return false;
        orbit(at - lastDrag_);
        // Each move turns the view by the step since the last one, so the turn does not build up
        // from the press point.
        lastDrag_ = at;
        return true;
    case PointerInput::Phase::Up:
        if (id == dragPointer_) dragPointer_ = -1;
        return true;
    }
    return false;
}

void FreeLookRig::place() {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    // Positive pitch looks down. With yaw 0, pitch 28 and distance 14, the eye ends about 6.6 m
    // above and 12.4 m behind the pivot.
    const glm::vec3 look(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
    float d = distance;
    // The guard remembers its last distance and eases outwards on every call, so calling this more
    // than once a frame would speed up its return.
    if (auto* guard = getComponent<WallClipGuard>(); guard && guard->activeAndEnabled())
        d = guard->allowedDistance(pivot_, -look, distance);
    const glm::vec3 eye = pivot_ - look * d;
    transform().setPositionAndRotation(eye, camera::lookRotation(eye, pivot_));
}

void FreeLookRig::lateFrame() {
    if (const GameObject* t = followTarget.get()) {
        const glm::vec3 goal = t->transform().position() + glm::vec3(0, lookHeight, 0);
        const float dt = runtime().time().unscaledDeltaTime();
        // The first target seen sets the pivot directly, otherwise the view would sweep in from
        // the world origin.
        pivot_ = hasPivot_ ? glm::mix(pivot_, goal, camera::approach(followSpeed, dt)) : goal;
        hasPivot_ = true;
    }
    // When the target is lost the last pivot stays, and drags still orbit it.
    if (hasPivot_) place();
}

} // namespace dig
