/*
 * Checks the easing curves as plain functions, with no engine or frames involved. One test
 * compares eased() with a table of worked points, one walks the enum by number to check both ends
 * of each curve, and the last pins the curve that defaultEase names.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace dig {
namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownPointsOfEachCurve) {
    // QuadraticOut at 0.25 gives 1 - 0.75 * 0.75 = 0.4375. BackIn dips below 0 and BackOut passes
    // 1, so results must not be clamped to that range.
    const EasePoint table[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::QuadraticIn, 0.5f, 0.25f},
        {Ease::QuadraticOut, 0.5f, 0.75f},
        {Ease::QuadraticOut, 0.25f, 0.4375f},
        {Ease::QuadraticInOut, 0.25f, 0.125f},
        {Ease::QuadraticInOut, 0.75f, 0.875f},
        {Ease::CubicIn, 0.5f, 0.125f},
        {Ease::CubicOut, 0.5f, 0.875f},
        {Ease::CubicInOut, 0.25f, 0.0625f},
        {Ease::QuarticIn, 0.5f, 0.0625f},
        {Ease::QuarticOut, 0.5f, 0.9375f},
        {Ease::SineIn, 0.5f, 0.2928932f},
        {Ease::SineOut, 0.5f, 0.7071068f},
        {Ease::SineInOut, 0.5f, 0.5f},
        {Ease::ExponentialIn, 0.5f, 0.03125f},
        {Ease::ExponentialOut, 0.5f, 0.96875f},
        {Ease::BackIn, 0.5f, -0.0876975f},
        {Ease::BackOut, 0.5f, 1.0876975f},
        {Ease::ElasticIn, 0.5f, -0.015625f},
        {Ease::ElasticOut, 0.5f, 1.015625f},
        {Ease::BounceOut, 0.5f, 0.765625f},
        {Ease::BounceIn, 0.5f, 0.234375f},
    };
    for (const auto& p : table)
        EXPECT_NEAR(eased(p.ease, p.t), p.expected, 1e-5f) << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // BounceInOut has to stay the last enumerator: a curve added after it would not be visited.
    for (int e = 0; e <= static_cast<int>(Ease::BounceInOut); ++e) {
        EXPECT_NEAR(eased(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << "ease " << e;
        EXPECT_NEAR(eased(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << "ease " << e;
    }
}

TEST(Ease, TheDefaultIsEaseOutQuadratic) { EXPECT_EQ(defaultEase, Ease::QuadraticOut); }

} // namespace
} // namespace dig
