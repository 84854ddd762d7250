/*
 * Carries a line from the moment of switching on to the next frame() through one flag, then hands
 * it to the Speech service. Calling Speak() directly bypasses the flag and leaves it as it is.
 */
#include "flow/SpokenLine.h"

#include "flow/Speech.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Text.h"

namespace dig {

void SpokenLine::switchedOn() {
    pending_ = true;
}

void SpokenLine::frame() {
    if (!pending_) return;
    // Cleared before speaking, so each switching on gives one line and not one per frame.
    pending_ = false;
    Speak();
}

void SpokenLine::Speak() {
    std::string said = line;
    if (said.empty())
        if (const Text* text = object().getComponent<Text>()) said = text->text;
    runtime().service<Speech>().say(*this, voice_, said);
}

DIG_REGISTER_TYPE(SpokenLine, t) {
    t.field("line", &SpokenLine::line);
    t.method("Speak", &SpokenLine::Speak);
}

} // namespace dig
