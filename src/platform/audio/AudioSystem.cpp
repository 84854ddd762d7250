#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"

namespace dig {

void AudioSystem::setClipLength(std::string_view clip, float seconds) {
    if (auto it = lengths_.find(clip); it != lengths_.end()) it->second = seconds;
    else lengths_.emplace(std::string(clip), seconds);
}

float AudioSystem::clipLength(std::string_view clip) const {
    // A made sound's length comes from its recipe, not from the output that loaded it: the game waits for
    // sounds to end, so a run with a sound device must time them as one without.
    if (const float made = ClipSynth::secondsOf(clip); made > 0.0f) return made;
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? kUnknownClipSeconds : it->second;
}

std::vector<AudioSource*> AudioSystem::sources() const {
    std::vector<AudioSource*> out;
    for (const auto& s : sources_)
        if (AudioSource* p = s.get()) out.push_back(p);
    return out;
}

AudioListener* AudioSystem::listener() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get()) return l;
    return nullptr;
}

void AudioSystem::add(AudioSource& source) {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    sources_.emplace_back(&source);
}

void AudioSystem::remove(const AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s.get() == &source; });
}

void AudioSystem::listenerChanged(AudioListener& listener, bool on) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
    if (on) listeners_.emplace_back(&listener);
}

} // namespace dig
