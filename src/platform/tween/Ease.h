#pragma once
#include <cstdint>

namespace dig {

/// How a tween's progress (0..1 of its time) maps to progress of its value. "In" starts slowly, "Out"
/// ends slowly, "InOut" does both; Back overshoots a little, Elastic springs, Bounce bounces at the end.
enum class Ease : std::uint8_t {
    Linear,
    QuadraticIn, QuadraticOut, QuadraticInOut,
    CubicIn, CubicOut, CubicInOut,
    QuarticIn, QuarticOut, QuarticInOut,
    SineIn, SineOut, SineInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};

/// The easing of every tween unless it asks for another: fast start, slow end.
inline constexpr Ease defaultEase = Ease::QuadraticOut;

/// Value progress for time progress `t` (0..1) under the rarer easings.
[[nodiscard]] float easedSlowPath(Ease e, float t);

/// Value progress for time progress `t` (0..1); 0 at 0 and 1 at 1 for every easing.
[[nodiscard]] inline float eased(Ease e, float t) {
    if (e == Ease::QuadraticOut) return t * (2.0f - t);
    if (e == Ease::Linear) return t;
    return easedSlowPath(e, t);
}

} // namespace dig
