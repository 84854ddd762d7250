#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace dig {

class AudioSource;
class AudioListener;

/// Every audio source and listener of the runtime, the global pause, and the known clip lengths. The sound
/// output reads this list each frame; headless runs keep the model only.
class AudioSystem : public Service {
public:
    /// Length assumed for a clip whose length nobody reported, in seconds.
    static constexpr float kUnknownClipSeconds = 1.0f;

    explicit AudioSystem(Runtime& runtime) : Service(runtime) {}

    /// Pauses or resumes every source at once.
    void setPaused(bool paused) { paused_ = paused; }
    [[nodiscard]] bool paused() const { return paused_; }

    /// Tells the model how long a clip plays, in seconds (the sound output knows it once it loaded the clip).
    void setClipLength(std::string_view clip, float seconds);
    /// Length of a clip in seconds: a made sound's from its recipe, another's as reported, else
    /// kUnknownClipSeconds.
    [[nodiscard]] float clipLength(std::string_view clip) const;

    /// Sources alive now, in the order they were made (entries of destroyed sources are dropped).
    [[nodiscard]] std::vector<AudioSource*> sources() const;
    /// The listener switched on most recently, or nullptr.
    [[nodiscard]] AudioListener* listener() const;

    // Called by the components.
    void add(AudioSource& source);
    void remove(const AudioSource& source);
    void listenerChanged(AudioListener& listener, bool on);

private:
    bool paused_ = false;
    std::map<std::string, float, std::less<>> lengths_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
};

} // namespace dig
