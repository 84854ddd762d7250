#pragma once
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace dig {

class AudioSource;

/// Says the game's lines aloud: one line at a time (a new line cuts the one before), from the clips of the
/// voice folder, unless the player switched the voice off.
class Speech : public Service {
public:
    explicit Speech(Runtime& runtime) : Service(runtime) {}

    /// True unless the store says the voice is off.
    [[nodiscard]] static bool voiceOn();
    /// Stores the choice at once, so that it outlives a crash or a closed app.
    static void setVoiceOn(bool on);

    /// Speaks `text` through the speaker's own voice source, added to the speaker's object on first use
    /// beside any source it already has (a machine's engine keeps its own). Returns whether a clip plays;
    /// a text without a clip plays nothing and logs one line.
    bool say(Component& speaker, Ref<AudioSource>& voice, std::string_view text);
    /// Stops the line being spoken.
    void hush();

private:
    Ref<AudioSource> current_;
};

} // namespace dig
