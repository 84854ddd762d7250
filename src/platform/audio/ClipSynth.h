#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dig {

/// A sound made in code: mono 16-bit samples.
struct SynthClip {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;
    bool loops = false; ///< made to repeat without a click at the seam
    /// Length in seconds.
    [[nodiscard]] float seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

/// The game's sounds, synthesised so that no recording has to be shipped: "engine" (a diesel rumble, loops),
/// "click", "sand" (pouring sand, loops), "water" (splashing and bubbling, loops), "crash", "cheer" (a
/// happy fanfare), "rain" (loops), "knock" (a brick landing), "whirr" (a crane motor, loops), "beep" (the
/// reversing beeper, loops), "scrape" (a bucket through gravel), "slosh" (a bucket dipping into water),
/// "oops" (a kind sound for a mistake), "slide" (a stone sliding off a bucket), "thump" (a heavy stone
/// settling), "pop" (something picked up), "hydraulic" (forks lifting, loops), "clunk" (a load taken by a
/// hook or forks), "tock" (a block set in place, with a clear pitch), "snap" (a puzzle piece that fits) and
/// "bloop" (a piece let go in the wrong place). Clip names of the scene data are matched by
/// what they contain, so "buttonClick" plays the click and "truckEngine" the rumble. The same name always
/// gives the same samples.
class ClipSynth {
public:
    static constexpr int kSampleRate = 22050;

    /// The built-in sound a clip name stands for ("click" for "BtnClickClip"), or nullopt.
    [[nodiscard]] static std::optional<std::string> soundFor(std::string_view clipName);
    /// Makes the clip for a name; nullopt for a name that stands for no sound.
    [[nodiscard]] static std::optional<SynthClip> make(std::string_view clipName);
    /// Length of the clip in seconds (0 for an unknown name), without making the samples.
    [[nodiscard]] static float secondsOf(std::string_view clipName);
};

} // namespace dig
