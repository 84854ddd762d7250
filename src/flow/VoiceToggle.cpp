/*
 * Holds no copy of the setting. Each press reads the stored choice, writes the opposite and
 * redraws the icon from the store, so the icon shows what was really saved.
 */
#include "flow/VoiceToggle.h"

#include "flow/SceneRefs.h"
#include "flow/Speech.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Image.h"

namespace dig {

void VoiceToggle::started() {
    show();
}

void VoiceToggle::btn_voice() {
    const bool on = !Speech::voiceOn();
    Speech::setVoiceOn(on);
    // The stored choice only holds back later lines; one already playing has to be stopped
    // separately.
    if (!on) runtime().service<Speech>().hush();
    show();
}

void VoiceToggle::show() {
    if (Image* image = icon.get())
        image->sprite = Speech::voiceOn() ? "speaker" : "speakerOff";
    else
        reportUnset(*this, "icon");
}

DIG_REGISTER_TYPE(VoiceToggle, t) {
    t.field("icon", &VoiceToggle::icon);
    t.method("btn_voice", &VoiceToggle::btn_voice);
}

} // namespace dig
