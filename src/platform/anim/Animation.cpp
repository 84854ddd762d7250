/*
 * Plays one keyframed clip at a time on this object and its descendants. play() stores the clip's
 * name and writes the first pose; frame() then advances the time, looks the clip up again by name
 * and applies its tracks, wrapping round or stopping at the end. An empty playing_ means that
 * nothing is playing.
 */
#include "platform/anim/Animation.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void Animation::started() {
    if (playOnStart && !clip.empty()) play();
}

// With duplicate names the first clip in the list wins.
const AnimationClip* Animation::findClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void Animation::play() {
    play(clip);
}

void Animation::play(std::string_view name) {
    const AnimationClip* c = findClip(name);
    if (!c) {
        runtime().log().write("Animation: no clip \"" + std::string(name) + "\" on " + object().path());
        return;
    }
    play(name, c->loop);
}

void Animation::play(std::string_view name, bool loop) {
    const AnimationClip* c = findClip(name);
    if (!c) {
        runtime().log().write("Animation: no clip \"" + std::string(name) + "\" on " + object().path());
        return;
    }
    // Set before the same-name test below, so asking again for the clip that is playing can change
    // its looping without rewinding it.
    loop_ = loop;
    if (playing_ == name) return;
    playing_ = std::string(name);
    time_ = 0.0f;
    apply(*c, 0.0f);
}

void Animation::stop() {
    // The pose stays as last applied, and playing the same clip again starts from zero.
    playing_.clear();
}

void Animation::frame() {
    if (playing_.empty()) return;
    const AnimationClip* c = findClip(playing_);
    if (!c) return stop();
    time_ += runtime().time().deltaTime();
    const float length = c->length();
    if (time_ >= length) {
        // A clip of length zero takes the one-shot branch, because fmod by zero gives no usable
        // time. Otherwise the excess is kept: length 2 and time 2.25 continue at 0.25.
        if (loop_ && length > 0.0f) {
            time_ = std::fmod(time_, length);
        } else {
            // Applies the exact end, since the frame's time has usually run past it.
            apply(*c, length);
            stop();
            return;
        }
    }
    apply(*c, time_);
}

void Animation::apply(const AnimationClip& c, float at) {
    for (const AnimationTrack& track : c.tracks) {
        if (track.keys.empty()) continue;
        // An empty path means this object itself; a path that finds nothing skips just that track.
        Transform* t = track.path.empty() ? &transform() : transform().find(track.path);
        if (!t) continue;
        const glm::vec3 v = sampleTrack(track, at);
        switch (track.value) {
        case AnimatedValue::Position:
            t->setLocalPosition(v);
            break;
        case AnimatedValue::Rotation:
            t->setLocalEulerAngles(v);
            break;
        case AnimatedValue::Scale:
            t->setLocalScale(v);
            break;
        }
    }
}

DIG_REGISTER_TYPE(Animation, t) {
    t.field("clips", &Animation::clips);
    t.field("clip", &Animation::clip);
    t.field("playOnStart", &Animation::playOnStart);
    t.method("Play", &Animation::Play);
}

} // namespace dig
