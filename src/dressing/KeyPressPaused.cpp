/*
 * Polls four configurable keys every frame and sets the game's time scale from the first that went
 * down.
 */
#include "dressing/KeyPressPaused.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/Keyboard.h"

namespace dig {

void KeyPressPaused::frame() {
    const Keyboard& keys = runtime().service<Keyboard>();
    const struct {
        const std::string& key;
        float scale;
    } speeds[] = {{motionSlow0, 0.0f}, {motionSlow1, 0.05f}, {motionMedium, 0.3f}, {motionFast, 1.0f}};
    // Row order settles ties: with the default keys, 7 and 0 pressed in the same frame give scale
    // 0, because the loop returns at the first match.
    for (const auto& s : speeds) {
        if (!keys.wentDown(s.key)) continue;
        runtime().time().setTimeScale(s.scale);
        return;
    }
}

DIG_REGISTER_TYPE(KeyPressPaused, t) {
    t.field("motionSlow0", &KeyPressPaused::motionSlow0);
    t.field("motionSlow1", &KeyPressPaused::motionSlow1);
    t.field("motionMedium", &KeyPressPaused::motionMedium);
    t.field("motionFast", &KeyPressPaused::motionFast);
}

} // namespace dig
