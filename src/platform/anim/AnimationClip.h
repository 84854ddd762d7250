#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/FieldTraits.h"

namespace dig {

/// Which transform value a track animates (local values of the track's object).
enum class AnimatedValue { Position, Rotation, Scale };

/// One keyframe: a value at a time. Rotations are local Euler degrees (turned the shortest way between keys).
struct AnimationKey {
    float time = 0.0f; ///< seconds from the clip's start
    glm::vec3 value{0.0f};
};

/// The keys of one value of one object, in time order.
struct AnimationTrack {
    std::string path; ///< object under the animated object ("Legs/Left"); "" for the object itself
    AnimatedValue value = AnimatedValue::Position;
    std::vector<AnimationKey> keys;
};

/// A named clip: tracks sampled between their keys (linearly), played once or looping.
struct AnimationClip {
    std::string name;
    bool loop = false; ///< how the clip plays unless the caller says otherwise
    std::vector<AnimationTrack> tracks;

    /// Time of the last key of any track, seconds.
    [[nodiscard]] float length() const;
};

/// Value of a track at `time` (clamped to its first and last key); the track must have keys.
[[nodiscard]] glm::vec3 sampleTrack(const AnimationTrack& track, float time);

/// Scene data: {"name": n, "loop": b, "tracks": [{"path": p, "value": "position" | "rotation" | "scale",
/// "keys": [{"time": t, "value": [x, y, z]}...]}...]}; keys must come in time order.
template <> struct FieldTraits<AnimationClip> {
    static constexpr const char* kind = "clip";
    static void read(AnimationClip& v, const nlohmann::json& j, ReadContext& c);
    static nlohmann::json write(const AnimationClip& v);
    static bool assign(AnimationClip&, const Value&) { return false; }
    static void copy(AnimationClip& d, const AnimationClip& s, const RefRemap&) { d = s; }
    static int empty(const AnimationClip&) { return 0; }
};

} // namespace dig
