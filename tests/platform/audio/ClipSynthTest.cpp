/*
 * Checks the sounds that ClipSynth makes from a name alone, by measuring their samples instead of
 * comparing them with stored recordings. The parameterised tests run once for each row of the
 * sound table and look at length, loudness, fades and repeatability. The plain tests cover the
 * loop point of the engine and the step before synthesis, in which a clip name from a scene is
 * matched to one of the sounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ClipSynth.h"

namespace dig {
namespace {

// A sound with its expected length and whether it is meant to repeat; looping sounds are excused
// from the fade check.
struct SoundCase {
    const char* name;
    float seconds;
    bool loops;
};

class ClipSynthTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(ClipSynthTest, MakesAnAudibleClipOfItsLength) {
    const auto& c = GetParam();
    const auto clip = ClipSynth::make(c.name);
    ASSERT_TRUE(clip.has_value());
    EXPECT_NEAR(clip->seconds(), c.seconds, 1e-3f);
    // secondsOf answers from the name alone and has to agree with the clip really made, because
    // playing times are taken from it.
    EXPECT_FLOAT_EQ(ClipSynth::secondsOf(c.name), c.seconds);
    EXPECT_EQ(clip->loops, c.loops);
    int peak = 0;
    // Kept as a double because the squares of two full-scale samples already fill a 32-bit int.
    double energy = 0;
    for (std::int16_t s : clip->samples) {
        // As an int, a sample of -32768 gives 32768, so it fails the upper limit below like any
        // other clipped sample.
        peak = std::max(peak, std::abs(int(s)));
        energy += double(s) * s;
    }
    EXPECT_GT(peak, 20000) << "normalised to a common loudness";
    EXPECT_LT(peak, 32767) << "never clipped";
    // This is the root mean square. The peak alone would accept a clip that is silent but for one
    // spike.
    EXPECT_GT(std::sqrt(energy / double(clip->samples.size())), 1000.0) << "not nearly silent";
    if (!c.loops) {
        // One-shots fade in and out, so they start and end without a click.
        EXPECT_LT(std::abs(int(clip->samples.front())), 300);
        EXPECT_LT(std::abs(int(clip->samples.back())), 300);
    }
}

TEST_P(ClipSynthTest, SameNameSameSamples) {
    const auto a = ClipSynth::make(GetParam().name), b = ClipSynth::make(GetParam().name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples, b->samples);
}

// The lambda names each test after its sound, so the names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sounds, ClipSynthTest,
                         ::testing::Values(SoundCase{"engine", 1.0f, true}, SoundCase{"click", 0.08f, false},
                                           SoundCase{"sand", 2.0f, true}, SoundCase{"water", 2.0f, true},
                                           SoundCase{"crash", 0.9f, false}, SoundCase{"cheer", 2.4f, false},
                                           SoundCase{"rain", 3.0f, true}, SoundCase{"knock", 0.22f, false},
                                           SoundCase{"whirr", 1.0f, true}, SoundCase{"beep", 1.0f, true},
                                           SoundCase{"scrape", 0.5f, false}, SoundCase{"slosh", 0.6f, false},
                                           SoundCase{"oops", 0.9f, false}, SoundCase{"slide", 1.0f, false},
                                           SoundCase{"thump", 0.5f, false}, SoundCase{"pop", 0.25f, false},
                                           SoundCase{"hydraulic", 1.0f, true},
                                           SoundCase{"clunk", 0.35f, false}, SoundCase{"tock", 0.2f, false},
                                           SoundCase{"snap", 0.6f, false}, SoundCase{"bloop", 0.45f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine rumble repeats whole cycles, so the loop point is smooth.
TEST(ClipSynth, EngineLoopsWithoutAJump) {
    const auto clip = ClipSynth::make("engine");
    ASSERT_TRUE(clip);
    const int last = clip->samples.back(), first = clip->samples.front();
    int largestStep = 0;
    for (size_t i = 1; i < clip->samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
    // The wrap from the last sample to the first may be little larger than the largest step inside
    // the clip, so it is no more audible than the sound itself.
    EXPECT_LE(std::abs(first - last), largestStep + 200);
}

TEST(ClipSynth, SceneClipNamesFindTheirSound) {
    struct Case {
        const char* clip;
        const char* sound;
    } cases[] = {
        {"BtnClickClip", "click"},  {"buttonClick", "click"},  {"DiggerEngine", "engine"},
        {"sandPour", "sand"},       {"waterSplash", "water"},  {"levelCompletSound", "cheer"},
        {"wallCrash", "crash"},     {"Rain", "rain"},          {"brickKnock", "knock"},
        {"CraneMotor", "whirr"},    {"truckEngine", "engine"}, {"reverseBeep", "beep"},
        {"bucketScrape", "scrape"}, {"waterSlosh", "slosh"},   {"gameOverOops", "oops"},
        {"stoneScoop", "scrape"},   {"stoneSlide", "slide"},   {"stoneThump", "thump"},
        {"giftPop", "pop"},         {"rise", "sand"},          {"forkLift", "hydraulic"},
        {"hookLatch", "clunk"},     {"loadSettle", "thump"},   {"pieceTock", "tock"},
        {"pieceSnap", "snap"},      {"pieceBloop", "bloop"},   {"piecePickup", "pop"},
        {"leafPop", "pop"},         {"parkedChime", "snap"},
    };
    for (const Case& c : cases) {
        // The assertion guards the dereference below; when it fails it leaves the whole test, so
        // later names are not tried.
        ASSERT_TRUE(ClipSynth::soundFor(c.clip).has_value()) << c.clip;
        EXPECT_EQ(*ClipSynth::soundFor(c.clip), c.sound) << c.clip;
    }
    // A name that matches no sound gives an empty optional and a length of 0, not an exception.
    EXPECT_FALSE(ClipSynth::soundFor("theme").has_value());
    EXPECT_FALSE(ClipSynth::make("").has_value());
    EXPECT_EQ(ClipSynth::secondsOf("theme"), 0.0f);
}

} // namespace
} // namespace dig
