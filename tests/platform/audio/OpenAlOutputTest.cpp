/*
 * Runs the audio model together with OpenAlOutput and counts the voices that the output has
 * playing. Tests change an AudioSource or the AudioSystem, run a frame or two so that the output
 * can follow, and then read the count. One test stays headless and has no device; the others share
 * a fixture with a windowed configuration and OpenAL's null device, and are skipped if even that
 * cannot be opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/audio/VoiceClips.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

RuntimeConfig windowed() {
    RuntimeConfig c = test::TestRuntime::defaults();
    c.headless = false; // a window run, but nothing is drawn without a renderer
    return c;
}

// Headless runs never open a device: the model runs, nothing plays and nothing is reported.
TEST(OpenAlOutput, HeadlessStaysSilent) {
    test::TestRuntime t;
    auto& out = t.runtime().service<OpenAlOutput>();
    EXPECT_FALSE(out.hasDevice());
    auto& s = t.make("Speaker").addComponent<AudioSource>();
    s.clip = "click";
    s.play();
    t.frames(3);
    EXPECT_EQ(out.playingVoices(), 0);
    EXPECT_TRUE(t.log().captured().empty());
}

class OpenAlDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The null device mixes in real time without a sound card (what CI has).
        setenv("ALSOFT_DRIVERS", "null", 0);
        // The output must be requested after the driver variable is set, because OpenAL Soft reads
        // it when it chooses a driver. The final 0 in setenv keeps a value that is already set, so
        // another driver can be picked from outside.
        out = &t.runtime().service<OpenAlOutput>();
        if (!out->hasDevice()) GTEST_SKIP() << "no OpenAL device, not even the null one";
        t.make("Ears").addComponent<AudioListener>();
    }
    test::TestRuntime t{windowed()};
    OpenAlOutput* out = nullptr;
};

TEST_F(OpenAlDevice, PlaysLoopsAndStopsWithTheModel) {
    auto& engine = t.make("Engine").addComponent<AudioSource>();
    engine.clip = "truckEngine";
    engine.loop = true;
    engine.spatial = true;
    engine.play();
    t.frames(2);
    EXPECT_EQ(out->playingVoices(), 1);
    EXPECT_FLOAT_EQ(t.runtime().service<AudioSystem>().clipLength("truckEngine"), 1.0f) << "the real length is reported";
    engine.stop();
    // Stopping changes only the model at first; the frame lets the output drop its voice.
    t.frames(1);
    EXPECT_EQ(out->playingVoices(), 0);
}

TEST_F(OpenAlDevice, OneShotsPlayOverTheSource) {
    auto& s = t.make("Menu").addComponent<AudioSource>();
    // The source has no clip of its own and play() is not called, so whatever is heard comes from
    // the one-shots.
    s.playOnce("BtnClickClip");
    s.playOnce("BtnClickClip");
    t.frames(1);
    EXPECT_GE(out->playingVoices(), 1);
    // A click is 80 ms long: it ends by itself (the device mixes in real time; allow a busy machine 2 s).
    for (int i = 0; i < 40 && out->playingVoices() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // No frame runs during the wait, so the count falls through the device's own progress and not
    // through the model.
    EXPECT_EQ(out->playingVoices(), 0);
}

TEST_F(OpenAlDevice, TheGlobalPauseHoldsEverything) {
    auto& s = t.make("Rain").addComponent<AudioSource>();
    s.clip = "rain";
    s.loop = true;
    s.play();
    t.frames(1);
    t.runtime().service<AudioSystem>().setPaused(true);
    t.frames(1);
    EXPECT_EQ(out->playingVoices(), 1) << "paused voices are held, not dropped";
    t.runtime().service<AudioSystem>().setPaused(false);
    t.frames(1);
    EXPECT_EQ(out->playingVoices(), 1);
}

// A spoken line plays from its WAV file in the voice folder, for as long as the file lasts.
TEST_F(OpenAlDevice, PlaysASpokenLineFromTheVoiceFolder) {
    auto& voice = t.runtime().service<VoiceClips>();
    voice.setFolder(t.folder());
    {
        // The inner block closes the stream at its end, so the file is complete on disk before
        // clipFor looks for it.
        const std::vector<std::int16_t> samples(16000, 3000); // one second at 16 kHz
        std::ofstream wav(t.folder() / VoiceClips::fileFor("Well done!"), std::ios::binary);
        auto u32 = [&wav](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&wav](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        wav.write("RIFF", 4);
        // The RIFF size counts what follows it: 36 bytes of headers and 16000 samples of 2 bytes,
        // which is 32000.
        u32(36 + 32000);
        wav.write("WAVEfmt ", 8);
        // A format chunk of 16 bytes follows: PCM, one channel, 16000 samples a second, 32000
        // bytes a second, 2 bytes a sample and 16 bits.
        u32(16);
        u16(1);
        u16(1);
        u32(16000);
        u32(32000);
        u16(2);
        u16(16);
        wav.write("data", 4);
        u32(32000);
        wav.write(reinterpret_cast<const char*>(samples.data()), 32000);
    }
    const auto clip = voice.clipFor("Well done!");
    ASSERT_TRUE(clip);
    auto& s = t.make("Narrator").addComponent<AudioSource>();
    s.clip = *clip;
    s.play();
    t.frames(2);
    EXPECT_EQ(out->playingVoices(), 1);
    EXPECT_FLOAT_EQ(t.runtime().service<AudioSystem>().clipLength(*clip), 1.0f);
    EXPECT_TRUE(t.log().captured().empty());
}

TEST_F(OpenAlDevice, AClipWithoutASoundIsLoggedOnceAndSkipped) {
    auto& s = t.make("Odd").addComponent<AudioSource>();
    s.clip = "theme";
    s.play();
    t.frames(2);
    // Asks for the same missing sound again; the count of 1 below shows that the second request
    // adds no message.
    s.play();
    t.frames(2);
    EXPECT_EQ(t.log().count("no sound for the clip theme"), 1);
    EXPECT_EQ(out->playingVoices(), 0);
}

TEST_F(OpenAlDevice, DestroyedSourcesFallSilent) {
    auto& s = t.make("Crash").addComponent<AudioSource>();
    s.clip = "sand";
    s.loop = true;
    s.play();
    t.frames(1);
    ASSERT_EQ(out->playingVoices(), 1);
    // A looping sound does not end by itself, so the silence below must come from the destruction.
    // The reference s is not to be used once the object is gone.
    t.runtime().destroy(s.object());
    t.frames(2);
    EXPECT_EQ(out->playingVoices(), 0);
}

} // namespace
} // namespace dig
