#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dig {

/// A sound emitter on a scene object: one clip (by name), looping or not, with a volume. This is the
/// model the sound output plays from; headless runs keep only the state.
class AudioSource : public Component {
public:
    std::string clip;        ///< name of the clip to play
    bool loop = false;       ///< start again at the end
    float volume = 1.0f;     ///< 0..1
    float pitch = 1.0f;      ///< playback speed factor
    bool spatial = false;    ///< heard from the object's position (else flat, like a click)
    bool playOnStart = false;///< starts playing when switched on (the first time and every time after)

    void created() override;
    void switchedOn() override;
    void started() override;
    void switchedOff() override;
    void destroying() override;

    /// Plays `clip` from its start (restarts a playing one).
    void play();
    /// Stops the clip.
    void stop();
    /// Plays another clip once over whatever the source is playing, without changing `clip`.
    void playOnce(const std::string& otherClip);
    /// True while the clip plays: a loop until stopped, otherwise for the clip's length (AudioSystem).
    [[nodiscard]] bool isPlaying() const;
    /// Game time in seconds at which the current play began.
    [[nodiscard]] double playStartedAt() const { return startedAt_; }
    /// Number of plays (play and playOnce) since the source was made.
    [[nodiscard]] int playCount() const { return playCount_; }
    /// Clip of the latest play or playOnce.
    [[nodiscard]] const std::string& lastPlayed() const { return lastPlayed_; }
    /// Counts play() calls, so the sound output sees a restart of the same clip.
    [[nodiscard]] unsigned playSerial() const { return playSerial_; }
    /// Hands the sound output the one-shot clips asked for since its last call (oldest first).
    [[nodiscard]] std::vector<std::string> takeOneShots();

private:
    /// One-shots nobody collected (headless runs) are dropped beyond this many.
    static constexpr size_t kMaxPendingOneShots = 16;

    bool playing_ = false;
    double startedAt_ = 0.0;
    int playCount_ = 0;
    unsigned playSerial_ = 0;
    std::string lastPlayed_;
    std::vector<std::string> oneShots_;
};

} // namespace dig
