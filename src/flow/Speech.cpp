/*
 * Turns a text into one playing clip. The stored switch and the clip lookup come first, and only
 * when both succeed is an audio source added or changed. The service remembers the source that
 * played last, so a new line or hush() can stop a line that another speaker started.
 */
#include "flow/Speech.h"

#include "flow/Preferences.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VoiceClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace dig {

bool Speech::voiceOn() {
    return readStoredInt(kVoiceKey, 1) != 0;
}

void Speech::setVoiceOn(bool on) {
    writeStoredInt(kVoiceKey, on ? 1 : 0);
    if (KeyValueStore* store = KeyValueStore::active()) store->flush();
}

bool Speech::say(Component& speaker, Ref<AudioSource>& voice, std::string_view text) {
    if (!voiceOn()) return false;
    const std::string spoken = VoiceClips::spokenText(text);
    if (spoken.empty()) return false;
    const auto clip = runtime().service<VoiceClips>().clipFor(spoken);
    // Leaving here does not cut a line already being spoken, because the earlier source is stopped
    // only further down.
    if (!clip) {
        runtime().log().write("no voice clip for \"" + spoken + "\"");
        return false;
    }
    AudioSource* source = voice.get();
    if (!source) {
        source = &speaker.object().addComponent<AudioSource>();
        // Written back to the caller's reference, so the next line from this speaker reuses the
        // source instead of adding another.
        voice = source;
    }
    // Each speaker has its own source, so the previous one must be stopped or two lines would
    // overlap. The same source simply gets the new clip.
    if (AudioSource* before = current_.get(); before && before != source) before->stop();
    source->clip = *clip;
    source->loop = false;
    source->spatial = false;
    source->volume = 1.0f;
    source->play();
    current_ = source;
    return true;
}

void Speech::hush() {
    if (AudioSource* s = current_.get()) s->stop();
    current_ = {};
}

} // namespace dig
