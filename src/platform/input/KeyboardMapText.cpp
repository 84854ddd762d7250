/*
 * Whenever the component is switched on, fetches the help lines from the KeyboardMap service,
 * joins them with newlines and hands them to one Text, so the text is a snapshot until the next
 * switch-on.
 */
#include "platform/input/KeyboardMapText.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/KeyboardMap.h"
#include "platform/ui/Text.h"

namespace dig {

DIG_REGISTER_TYPE(KeyboardMapText, t) { t.field("text", &KeyboardMapText::text); }

void KeyboardMapText::switchedOn() {
    Text* target = text ? text.get() : getComponent<Text>();
    if (!target) {
        runtime().log().write("KeyboardMapText on " + object().path() + ": no Text to write into");
        return;
    }
    std::string all;
    for (const std::string& line : runtime().service<KeyboardMap>().helpLines()) all += (all.empty() ? "" : "\n") + line;
    target->setText(all);
}

} // namespace dig
