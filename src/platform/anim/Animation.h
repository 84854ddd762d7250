#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace dig {

/// Plays named clips on its object and the objects under it: one clip at a time, no blending. A clip played
/// once stops on its last keys; a looping one starts over. Advances with scaled game time, every frame.
class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string clip;         ///< the clip `play()` starts; scene data may name one to play on start
    bool playOnStart = false; ///< play `clip` when the object starts

    void started() override;
    void frame() override;

    /// Plays the clip `name` with its own loop setting. The clip that is playing already goes on from
    /// where it is; another one starts from its beginning. Unknown names log one line and change nothing.
    void play(std::string_view name);
    /// The same, looping or once as asked.
    void play(std::string_view name, bool loop);
    /// Plays `clip`.
    void play();
    /// Scene binding: plays the clip by name.
    void Play(std::string name) { play(name); }
    /// Holds the pose where it is.
    void stop();

    /// Name of the clip playing, or "" when none is.
    [[nodiscard]] const std::string& playing() const { return playing_; }
    [[nodiscard]] bool isPlaying() const { return !playing_.empty(); }
    [[nodiscard]] bool isPlaying(std::string_view name) const { return playing_ == name; }
    /// Seconds into the clip playing.
    [[nodiscard]] float clipTime() const { return time_; }
    [[nodiscard]] const AnimationClip* findClip(std::string_view name) const;

private:
    void apply(const AnimationClip& c, float at);

    std::string playing_;
    bool loop_ = false;
    float time_ = 0.0f;
};

} // namespace dig
