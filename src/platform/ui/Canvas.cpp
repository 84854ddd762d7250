#include "platform/ui/Canvas.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/UiInput.h"

namespace dig {

void Canvas::created() { runtime().service<UiInput>(); }

// A panel drawn as a canvas of its own inside another takes the press sound of the first canvas above it
// that has one, so its buttons click like the rest of the screen.
Canvas* Canvas::pressSoundOf(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->object().getComponent<Canvas>(); c && !c->pressSound.empty()) return c;
    return nullptr;
}

void Canvas::playPressSound(const Component& pressed) {
    Canvas* canvas = pressSoundOf(pressed.object());
    if (!canvas) return;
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
