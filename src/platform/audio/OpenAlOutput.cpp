/*
 * Mirrors the audio model into OpenAL once per frame: the listener first, then one voice per
 * AudioSource, then the pause state of the one-shots. A voice remembers the play count and start
 * time it last saw, and a difference from the model is what triggers a sound. Plays that do not
 * restart the source's own clip go to a small shared pool of one-shot sources. Buffers are made on
 * first use and shared by clip name. Without a device no OpenAL call is made after the
 * constructor.
 */
#include "platform/audio/OpenAlOutput.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>
#include <glm/glm.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/VoiceClips.h"
#include "platform/core/Runtime.h"

namespace dig {

namespace {
// Sounds placed in the world are at full loudness within this many metres and fade beyond.
constexpr float kReferenceDistance = 6.0f;
// The clamped model stops fading here rather than going silent: with the default rolloff the gain
// is 6/12 = 0.5 at 12 m and stays at 6/120 = 0.05 from 120 m on.
constexpr float kMaxDistance = 120.0f;
constexpr size_t kMaxOneShots = 16;

// A paused source counts as sounding, so a pause does not make its one-shots look free for reuse.
bool sounding(ALuint al) {
    ALint state = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}
} // namespace

OpenAlOutput::OpenAlOutput(Runtime& runtime) : Service(runtime) {
    if (runtime.config().headless) return;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return; // no sound card: the game plays silent
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    // The members are set only once the context is current, so a non-null device_ tells the other
    // methods that OpenAL may be called.
    device_ = device;
    context_ = context;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source,
// and the context goes before its device.
OpenAlOutput::~OpenAlOutput() {
    if (!device_) return;
    for (auto& [key, v] : voices_) alDeleteSources(1, &v.al);
    if (!oneShots_.empty()) alDeleteSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
    for (auto& [name, b] : buffers_) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlOutput::setMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

// Returns the cached buffer of a clip, making it on first use. 0 means the clip has no sound.
unsigned OpenAlOutput::buffer(const std::string& clip) {
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    ALuint b = 0;
    std::optional<SynthClip> made;
    const SynthClip* samples = nullptr;
    if (VoiceClips::isVoiceClip(clip)) {
        samples = runtime().service<VoiceClips>().samples(clip);
    } else if ((made = ClipSynth::make(clip))) {
        samples = &*made;
    }
    if (samples) {
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, samples->samples.data(),
                     static_cast<ALsizei>(samples->samples.size() * sizeof(std::int16_t)), samples->sampleRate);
        // The audio model learns the real length from the samples.
        runtime().service<AudioSystem>().setClipLength(clip, samples->seconds());
    } else {
        runtime().log().write("no sound for the clip " + clip);
    }
    // A failure is cached as 0 too, so a clip without sound is looked up and logged only once.
    buffers_[clip] = b;
    return b;
}

void OpenAlOutput::place(unsigned al, const AudioSource& s) {
    if (s.spatial) {
        const glm::vec3 p = s.transform().position();
        alSourcei(al, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(al, AL_POSITION, p.x, p.y, p.z);
        alSourcef(al, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(al, AL_MAX_DISTANCE, kMaxDistance);
    } else {
        // Relative to the listener at distance zero, the sound is neither panned nor faded as the
        // camera moves.
        alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(al, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    alSourcef(al, AL_GAIN, std::clamp(s.volume, 0.0f, 1.0f));
    alSourcef(al, AL_PITCH, std::clamp(s.pitch, 0.1f, 4.0f));
}

// Reuses a finished source, then grows the pool up to its limit, and only then cuts off a busy
// one, taking turns through the pool.
unsigned OpenAlOutput::freeOneShot() {
    for (ALuint al : oneShots_)
        if (!sounding(al)) return al;
    if (oneShots_.size() < kMaxOneShots) {
        ALuint al = 0;
        alGenSources(1, &al);
        oneShots_.push_back(al);
        return al;
    }
    // All busy: the oldest gives way.
    const ALuint al = oneShots_[nextSteal_++ % oneShots_.size()];
    alSourceStop(al);
    return al;
}

// Brings one voice in line with its source: starts what was played since the last frame, stops
// what ended, then refreshes position, volume, pitch and pause.
void OpenAlOutput::sync(Voice& v, AudioSource& s, bool paused) {
    if (!v.al) alGenSources(1, &v.al);
    const int plays = s.playCount();
    if (plays != v.seenPlays) {
        // A new start time on a playing source means its own clip began again; a changed count
        // alone means a one-shot.
        const bool restarted = s.playStartedAt() != v.seenStart && s.isPlaying();
        if (restarted) {
            alSourceStop(v.al);
            alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer(s.clip)));
            alSourcei(v.al, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
            place(v.al, s);
            v.clip = s.clip;
            if (buffer(s.clip)) alSourcePlay(v.al);
        }
        // A play of another clip over the source (or several plays in one frame) sounds once.
        if (!restarted || s.lastPlayed() != s.clip) {
            // If the count goes from 3 to 5 in one frame without a restart, only the last played
            // clip is heard, once.
            if (const ALuint b = buffer(s.lastPlayed())) {
                const ALuint shot = freeOneShot();
                alSourcei(shot, AL_BUFFER, static_cast<ALint>(b));
                alSourcei(shot, AL_LOOPING, AL_FALSE);
                // A one-shot is placed only here, so it keeps the position, volume and pitch it
                // started with.
                place(shot, s);
                alSourcePlay(shot);
            }
        }
        v.seenPlays = plays;
        v.seenStart = s.playStartedAt();
    }
    // A clip swapped without a new play also silences the voice, since its buffer still holds the
    // former clip.
    if (!s.isPlaying() || s.clip != v.clip) {
        if (sounding(v.al)) alSourceStop(v.al);
        return;
    }
    place(v.al, s);
    ALint state = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    // Only playing and paused states are switched, so a clip that ran out is not started again. A
    // voice started above during a pause is held here at once.
    if (paused && state == AL_PLAYING) alSourcePause(v.al);
    else if (!paused && state == AL_PAUSED) alSourcePlay(v.al);
}

void OpenAlOutput::afterLateFrame() {
    if (!device_) return;
    auto& audio = runtime().service<AudioSystem>();
    const bool paused = audio.paused();

    // The listener: the camera's ears, or silence when the scene switched every listener off.
    if (const AudioListener* l = audio.listener()) {
        const Transform& t = l->transform();
        const glm::vec3 p = t.position(), f = t.forward(), u = t.up();
        const float orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListener3f(AL_POSITION, p.x, p.y, p.z);
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, master_);
    } else {
        alListenerf(AL_GAIN, 0.0f);
    }

    std::vector<const AudioSource*> alive;
    for (AudioSource* s : audio.sources()) {
        alive.push_back(s);
        Voice& v = voices_[s];
        if (v.source.get() != s) { // a new source (perhaps where a gone one lived)
            if (v.al) alSourceStop(v.al);
            // The OpenAL source is kept for reuse, while the play count and start time are reset
            // so that those of the former source are not compared with the new one's.
            const ALuint keep = v.al;
            v = Voice{};
            v.al = keep;
            v.source = s;
        }
        sync(v, *s, paused);
    }
    // The keys are only compared as addresses, never dereferenced, because the sources behind them
    // may be gone.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (std::find(alive.begin(), alive.end(), it->first) == alive.end()) {
            alSourceStop(it->second.al);
            alDeleteSources(1, &it->second.al);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // One-shots belong to no voice, so they play on after their AudioSource is gone and need their
    // own pause handling.
    for (ALuint al : oneShots_) {
        ALint state = AL_STOPPED;
        alGetSourcei(al, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(al);
        else if (!paused && state == AL_PAUSED) alSourcePlay(al);
    }
    paused_ = paused;
}

int OpenAlOutput::playingVoices() const {
    if (!device_) return 0;
    int n = 0;
    for (const auto& [key, v] : voices_)
        if (v.al && sounding(v.al)) ++n;
    for (ALuint al : oneShots_)
        if (sounding(al)) ++n;
    return n;
}

} // namespace dig
