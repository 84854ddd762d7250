#include "platform/camera/FreeLookRig.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/CameraMath.h"
#include "platform/camera/WallClipGuard.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/UiInput.h"

namespace dig {

DIG_REGISTER_TYPE(FreeLookRig, t) {
    t.field("followTarget", &FreeLookRig::followTarget);
    t.field("distance", &FreeLookRig::distance);
    t.field("lookHeight", &FreeLookRig::lookHeight);
    t.field("yaw", &FreeLookRig::yaw);
    t.field("pitch", &FreeLookRig::pitch);
    t.field("minPitch", &FreeLookRig::minPitch);
    t.field("maxPitch", &FreeLookRig::maxPitch);
    t.field("degreesPerUnit", &FreeLookRig::degreesPerUnit);
    t.field("followSpeed", &FreeLookRig::followSpeed);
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
    pitch = std::clamp(pitch + delta.y * degreesPerUnit, minPitch, maxPitch);
}

void FreeLookRig::readDrag() {
    auto* pointers = runtime().findService<PointerInput>();
    if (!pointers) return;
    const auto& active = pointers->active();
    if (dragPointer_ >= 0) {
        auto it = active.find(dragPointer_);
        if (it == active.end()) {
            dragPointer_ = -1;
        } else {
            orbit(it->second - lastDrag_);
            lastDrag_ = it->second;
        }
    }
    // A finger that lands on empty screen (no control under it) takes the view.
    auto* ui = runtime().findService<UiInput>();
    std::set<int> now;
    for (const auto& [id, at] : active) {
        now.insert(id);
        if (dragPointer_ >= 0 || seenPointers_.count(id)) continue;
        if (ui && ui->hitTest(at)) continue;
        dragPointer_ = id;
        lastDrag_ = at;
    }
    seenPointers_ = std::move(now);
}

void FreeLookRig::place() {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    const glm::vec3 look(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
    float d = distance;
    if (auto* guard = getComponent<WallClipGuard>(); guard && guard->activeAndEnabled())
        d = guard->allowedDistance(pivot_, -look, distance);
    const glm::vec3 eye = pivot_ - look * d;
    transform().setPositionAndRotation(eye, camera::lookRotation(eye, pivot_));
}

void FreeLookRig::lateFrame() {
    readDrag();
    if (const GameObject* t = followTarget.get()) {
        const glm::vec3 goal = t->transform().position() + glm::vec3(0, lookHeight, 0);
        const float dt = runtime().time().unscaledDeltaTime();
        pivot_ = hasPivot_ ? glm::mix(pivot_, goal, camera::approach(followSpeed, dt)) : goal;
        hasPivot_ = true;
    }
    if (hasPivot_) place();
}

} // namespace dig
