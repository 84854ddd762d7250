/*
 * Keeps the play state of one sound source and enters it in the AudioSystem from creation to
 * destruction. play() stamps the game time and raises a serial, while one-shots wait in a queue
 * until takeOneShots() empties it. Nothing ticks here: isPlaying() works out the end from the
 * clock.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void AudioSource::created() { runtime().service<AudioSystem>().add(*this); }

// A sound that belongs to a thing being shown (sand in the bucket, a pour) sounds each time it shows.
void AudioSource::switchedOn() {
    // Before the start this does nothing and leaves the first play to started(), so it is not
    // counted twice.
    if (playOnStart && hasStarted()) play();
}

void AudioSource::started() {
    if (playOnStart) play();
}

// A switched-off source falls silent, as a removed one does.
void AudioSource::switchedOff() { playing_ = false; }

void AudioSource::destroying() {
    playing_ = false;
    runtime().service<AudioSystem>().remove(*this);
}

void AudioSource::play() {
    // With no clip named nothing plays, yet the counters below still move.
    playing_ = !clip.empty();
    startedAt_ = runtime().time().time();
    ++playCount_;
    ++playSerial_;
    lastPlayed_ = clip;
}

void AudioSource::stop() { playing_ = false; }

void AudioSource::playOnce(const std::string& otherClip) {
    ++playCount_;
    lastPlayed_ = otherClip;
    // Drops the oldest, so a 17th waiting request pushes out the first.
    if (oneShots_.size() >= kMaxPendingOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(otherClip);
}

std::vector<std::string> AudioSource::takeOneShots() {
    std::vector<std::string> out;
    out.swap(oneShots_);
    return out;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    const double elapsed = runtime().time().time() - startedAt_;
    return elapsed < runtime().service<AudioSystem>().clipLength(clip);
}

DIG_REGISTER_TYPE(AudioSource, t) {
    t.field("clip", &AudioSource::clip);
    t.field("loop", &AudioSource::loop);
    t.field("volume", &AudioSource::volume, {0, 10});
    t.field("pitch", &AudioSource::pitch, {0.01, 100});
    t.field("spatial", &AudioSource::spatial);
    t.field("playOnStart", &AudioSource::playOnStart);
    t.method("play", &AudioSource::play);
    t.method("stop", &AudioSource::stop);
    t.method("playOnce", &AudioSource::playOnce);
}

} // namespace dig
