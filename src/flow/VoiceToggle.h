#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Image;

/// The voice on/off button: flips the stored choice and shows it with a speaker, crossed out when off.
class VoiceToggle : public Component {
public:
    Ref<Image> icon; ///< shows "speaker" or "speakerOff"

    void started() override;

    /// Switches the voice off when on, on when off; an unspoken line stops at once.
    void btn_voice();

private:
    void show();
};

} // namespace dig
