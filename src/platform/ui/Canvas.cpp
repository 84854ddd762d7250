#include "platform/ui/Canvas.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/UiInput.h"

namespace dig {

void Canvas::created() { runtime().service<UiInput>(); }

void Canvas::playPressSound(const Component& pressed) {
    Canvas* canvas = pressed.object().getComponentInParent<Canvas>();
    if (!canvas || canvas->pressSound.empty()) return;
    if (auto* source = canvas->object().getComponent<AudioSource>()) {
        source->playOnce(canvas->pressSound);
    } else if (!canvas->reported_) {
        canvas->reported_ = true;
        canvas->runtime().log().write("Canvas: " + canvas->object().name() + " has a press sound but no audio source");
    }
}

DIG_REGISTER_TYPE(Canvas, t) {
    t.field("sortOrder", &Canvas::sortOrder);
    t.field("pressSound", &Canvas::pressSound);
}

} // namespace dig
