#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/OpenAlOutput.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// How long a made sound plays, and the frame it stops in, as a run sees them.
struct Heard {
    float length = 0.0f;
    int framesPlaying = 0;
};

Heard hear(const char* clip, bool withDevice) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    RuntimeConfig c = test::TestRuntime::defaults();
    c.headless = !withDevice;
    test::TestRuntime t(c);
    t.runtime().service<OpenAlOutput>();
    auto& s = t.make("Speaker").addComponent<AudioSource>();
    s.clip = clip;
    s.play();
    Heard h;
    for (int i = 0; i < 600 && s.isPlaying(); ++i) {
        t.frames(1);
        ++h.framesPlaying;
    }
    h.length = t.runtime().service<AudioSystem>().clipLength(clip);
    return h;
}

// The game waits for sounds to end (a brick's knock frees its slot, a speaker goes when its sound is
// over), so a run with a sound device must time them exactly as one without: else a window run and a
// recording of it replayed headless part ways.
TEST(ClipLength, AMadeSoundLastsAsLongWithADeviceAsWithout) {
    for (const char* clip : {"knock", "truckEngine", "BtnClickClip"}) {
        const float recipe = ClipSynth::secondsOf(clip);
        ASSERT_GT(recipe, 0.0f) << clip << " is a made sound";
        const Heard without = hear(clip, false);
        const Heard with = hear(clip, true);
        EXPECT_FLOAT_EQ(without.length, recipe) << clip << ": its recipe's length, not a guess";
        EXPECT_FLOAT_EQ(with.length, without.length) << clip;
        EXPECT_EQ(with.framesPlaying, without.framesPlaying) << clip;
    }
    EXPECT_FLOAT_EQ(test::TestRuntime().runtime().service<AudioSystem>().clipLength("no such sound"),
                    AudioSystem::kUnknownClipSeconds);
}

} // namespace
} // namespace dig
