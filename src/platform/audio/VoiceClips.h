#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/ClipSynth.h"
#include "platform/core/Service.h"

namespace dig {

/// The spoken lines made at build time: one WAV file per text, named after the text, in the voice folder
/// beside the game. Clips of these lines are named "voice/<file>" and play through the audio model like
/// any other clip.
class VoiceClips : public Service {
public:
    static constexpr std::string_view kClipPrefix = "voice/";

    explicit VoiceClips(Runtime& runtime) : Service(runtime) {}

    /// The text as it is spoken: rich-text tags dropped, runs of white space made one space, trimmed.
    [[nodiscard]] static std::string spokenText(std::string_view text);
    /// File name of a text's clip, the same on every machine ("line-<hash>.wav"); empty for a blank text.
    [[nodiscard]] static std::string fileFor(std::string_view text);
    /// True for a clip name made by clipFor.
    [[nodiscard]] static bool isVoiceClip(std::string_view clip);
    /// The voice folder of the build tree or of the installed game.
    [[nodiscard]] static std::filesystem::path findFolder();

    /// Uses another voice folder (tests).
    void setFolder(std::filesystem::path folder);
    [[nodiscard]] const std::filesystem::path& folder();

    /// Clip name of a text's line, or nullopt when the folder has no clip for it (or it cannot be read).
    /// Tells the audio model the clip's length.
    [[nodiscard]] std::optional<std::string> clipFor(std::string_view text);
    /// The samples of a clip named by clipFor, or nullptr.
    [[nodiscard]] const SynthClip* samples(std::string_view clip);

private:
    const SynthClip* load(const std::string& file);

    std::optional<std::filesystem::path> folder_;
    std::map<std::string, std::optional<SynthClip>, std::less<>> loaded_;
};

} // namespace dig
