/*
 * Turns clip JSON into tracks of keys and back, and works out a track's value at a given time.
 * Reading goes down from clip to track to key, pushing each name or index on the ReadContext
 * before its checks and popping it afterwards, so a failure is raised while its place is still on
 * the context. The time order and the non-empty key lists enforced here are what length() and
 * sampleTrack() rely on.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace dig {

namespace {

const char* valueName(AnimatedValue v) {
    switch (v) {
    case AnimatedValue::Position:
        return "position";
    case AnimatedValue::Rotation:
        return "rotation";
    case AnimatedValue::Scale:
        return "scale";
    }
    // Only a value outside the enum gets here; it is written as a word readTrack accepts.
    return "position";
}

void onlyKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, ReadContext& c) {
    for (const auto& [key, value] : j.items()) {
        // Captured under a name of its own: the browser build's compiler cannot capture a structured binding.
        if (std::none_of(keys.begin(), keys.end(), [&name = key](const char* k) { return name == k; })) {
            std::string list;
            for (const char* k : keys)
                list += (list.empty() ? "" : ", ") + std::string(k);
            // Pushed without a pop, so the failure is raised at the unknown key itself.
            c.push(key);
            c.fail("one of " + list);
        }
    }
}

void readKey(AnimationKey& k, const nlohmann::json& j, ReadContext& c) {
    // Must come before the reads below: indexing a const json needs the key to be there.
    if (!j.is_object() || !j.contains("time") || !j.contains("value"))
        c.fail("a key {\"time\": t, \"value\": [x, y, z]}");
    onlyKeys(j, {"time", "value"}, c);
    c.push("time");
    FieldTraits<float>::read(k.time, j["time"], c);
    if (k.time < 0.0f) c.fail("a time of 0 or more");
    c.pop();
    c.push("value");
    FieldTraits<glm::vec3>::read(k.value, j["value"], c);
    c.pop();
}

void readTrack(AnimationTrack& t, const nlohmann::json& j, ReadContext& c) {
    if (!j.is_object()) c.fail("a track object");
    onlyKeys(j, {"path", "value", "keys"}, c);
    // A missing path or value leaves the field as it was, which in a new track means the object
    // itself and its position.
    if (j.contains("path")) {
        c.push("path");
        FieldTraits<std::string>::read(t.path, j["path"], c);
        c.pop();
    }
    if (j.contains("value")) {
        c.push("value");
        const auto& v = j["value"];
        if (v == "position")
            t.value = AnimatedValue::Position;
        else if (v == "rotation")
            t.value = AnimatedValue::Rotation;
        else if (v == "scale")
            t.value = AnimatedValue::Scale;
        else
            c.fail("\"position\", \"rotation\" or \"scale\"");
        c.pop();
    }
    c.push("keys");
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        c.fail("an array of at least one key");
    const auto& keys = j["keys"];
    t.keys.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        c.push(std::to_string(i));
        readKey(t.keys[i], keys[i], c);
        // Equal times pass, so 0, 1, 1 is valid and makes the value jump at 1.
        if (i > 0 && t.keys[i].time < t.keys[i - 1].time) c.fail("keys in time order");
        c.pop();
    }
    c.pop();
}

} // namespace

// Looks only at each track's last key, which is its latest because keys are in time order. A clip
// without keys has length 0.
float AnimationClip::length() const {
    float end = 0.0f;
    for (const AnimationTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

glm::vec3 sampleTrack(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly later than time. The two returns above leave time between the first and
    // last key, so this is never begin or end and the key before it exists. With keys at 0, 1 and
    // 3, time 1.5 gives a = 1, b = 3 and f = 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (track.value != AnimatedValue::Rotation) return glm::mix(a.value, b.value, f);
    // Euler angles are blended as quaternions, since mixing the degrees would turn from 350 to 10
    // the long way round.
    const glm::quat q = glm::slerp(Transform::fromEuler(a.value), Transform::fromEuler(b.value), f);
    return Transform::toEuler(q);
}

void FieldTraits<AnimationClip>::read(AnimationClip& v, const nlohmann::json& j, ReadContext& c) {
    if (!j.is_object() || !j.contains("name")) c.fail("a clip {\"name\": n, \"loop\": b, \"tracks\": [...]}");
    onlyKeys(j, {"name", "loop", "tracks"}, c);
    c.push("name");
    FieldTraits<std::string>::read(v.name, j["name"], c);
    c.pop();
    if (j.contains("loop")) {
        c.push("loop");
        FieldTraits<bool>::read(v.loop, j["loop"], c);
        c.pop();
    }
    if (!j.contains("tracks")) return;
    c.push("tracks");
    if (!j["tracks"].is_array()) c.fail("an array of tracks");
    const auto& tracks = j["tracks"];
    v.tracks.resize(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        c.push(std::to_string(i));
        readTrack(v.tracks[i], tracks[i], c);
        c.pop();
    }
    c.pop();
}

nlohmann::json FieldTraits<AnimationClip>::write(const AnimationClip& v) {
    // Starts as an array because a default json is null, which read() would refuse for a clip
    // without tracks.
    nlohmann::json tracks = nlohmann::json::array();
    for (const AnimationTrack& t : v.tracks) {
        nlohmann::json keys = nlohmann::json::array();
        for (const AnimationKey& k : t.keys)
            keys.push_back({{"time", k.time}, {"value", FieldTraits<glm::vec3>::write(k.value)}});
        tracks.push_back({{"path", t.path}, {"value", valueName(t.value)}, {"keys", keys}});
    }
    return {{"name", v.name}, {"loop", v.loop}, {"tracks", tracks}};
}

} // namespace dig
