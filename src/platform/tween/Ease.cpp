/*
 * Computes the easing curves that eased() does not answer inline. Time outside 0..1 is clamped
 * first, then a switch evaluates one formula for the chosen easing, with bounceOut() serving all
 * three bounces. The functions keep no state, so the same input gives the same result.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace dig {

namespace {
constexpr float pi = 3.14159265358979f;
constexpr float backOvershoot = 1.70158f;          // about 10% past the end
constexpr float backOvershootInOut = backOvershoot * 1.525f;
constexpr float elasticPeriod = 2.0f * pi / 3.0f;   // three swings over the tween
constexpr float elasticPeriodInOut = 2.0f * pi / 4.5f;

// Four parabolas of equal steepness. Since n = d * d, the first reaches 1 at t = 1/d; the later
// ones are shifted to start from 1 there, with low points at 0.75, 0.9375 and 0.984375.
float bounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float easedSlowPath(Ease e, float t) {
    // The ends must be exact: the ExponentialIn formula alone would give 2^-10, about 0.001, at t
    // = 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::QuadraticIn: return t * t;
    case Ease::QuadraticOut: return 1.0f - u * u;
    // Both halves meet at 0.5 when t = 0.5, so the switch of formula makes no jump.
    case Ease::QuadraticInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::CubicIn: return t * t * t;
    case Ease::CubicOut: return 1.0f - u * u * u;
    case Ease::CubicInOut: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::QuarticIn: return t * t * t * t;
    case Ease::QuarticOut: return 1.0f - u * u * u * u;
    case Ease::QuarticInOut: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case Ease::SineIn: return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::SineOut: return std::sin(t * pi / 2.0f);
    case Ease::SineInOut: return 0.5f * (1.0f - std::cos(t * pi));
    case Ease::ExponentialIn: return std::exp2(10.0f * t - 10.0f);
    case Ease::ExponentialOut: return 1.0f - std::exp2(-10.0f * t);
    case Ease::ExponentialInOut:
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    // Goes below zero before rising: t = 0.5 gives 0.25 * (1.351 - 1.702), about -0.088.
    case Ease::BackIn: return t * t * ((backOvershoot + 1.0f) * t - backOvershoot);
    case Ease::BackOut: return 1.0f - u * u * ((backOvershoot + 1.0f) * u - backOvershoot);
    case Ease::BackInOut: {
        const float c = backOvershootInOut;
        if (t < 0.5f) {
            const float a = 2.0f * t;
            return 0.5f * a * a * ((c + 1.0f) * a - c);
        }
        const float a = 2.0f * u;
        return 1.0f - 0.5f * a * a * ((c + 1.0f) * a - c);
    }
    case Ease::ElasticIn: return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * elasticPeriod);
    case Ease::ElasticOut: return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * elasticPeriod) + 1.0f;
    case Ease::ElasticInOut: {
        const float s = std::sin((20.0f * t - 11.125f) * elasticPeriodInOut);
        return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s : 0.5f * std::exp2(-20.0f * t + 10.0f) * s + 1.0f;
    }
    case Ease::BounceIn: return 1.0f - bounceOut(u);
    case Ease::BounceOut: return bounceOut(t);
    // Each half is stretched to 0..1 for bounceOut(): t = 0.25 asks for bounceOut(0.5) = 0.766 and
    // returns about 0.117.
    case Ease::BounceInOut: return t < 0.5f ? 0.5f * (1.0f - bounceOut(1.0f - 2.0f * t)) : 0.5f * (1.0f + bounceOut(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

} // namespace dig
