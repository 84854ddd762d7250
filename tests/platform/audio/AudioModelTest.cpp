/*
 * Checks the state that the audio model keeps by itself, with no sound output requested. Sources
 * and listeners are known to the one AudioSystem of the runtime, which also holds the clip lengths
 * that decide when a source stops counting as playing.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

using test::TestRuntime;

TEST(AudioModel, SourcesPlayForTheirClipsLengthOrUntilStoppedAndLeaveTheListWhenDestroyed) {
    TestRuntime t;
    AudioSystem& audio = t.runtime().service<AudioSystem>();
    // The length is set by hand, so the 0.3 s run below surely passes the end of the click.
    audio.setClipLength("click", 0.2f);
    GameObject& menu = t.make("Menu");
    auto& click = menu.addComponent<AudioSource>();
    click.clip = "click";
    auto& engine = t.make("Engine").addComponent<AudioSource>();
    engine.clip = "rumble";
    engine.loop = true;
    engine.playOnStart = true;
    t.frames(1);
    EXPECT_TRUE(engine.isPlaying());
    click.play();
    EXPECT_TRUE(click.isPlaying());
    t.seconds(0.3);
    EXPECT_FALSE(click.isPlaying());
    EXPECT_TRUE(engine.isPlaying()) << "a loop plays until stopped";
    engine.stop();
    EXPECT_FALSE(engine.isPlaying());
    click.playOnce("pop");
    EXPECT_EQ(click.lastPlayed(), "pop");
    EXPECT_EQ(click.clip, "click");
    // A one-shot counts as a play too: one from play() and one from playOnce(), which leaves the
    // source's own clip as it was.
    EXPECT_EQ(click.playCount(), 2);
    EXPECT_EQ(click.takeOneShots(), (std::vector<std::string>{"pop"}));
    EXPECT_TRUE(click.takeOneShots().empty()) << "the sound output collects each one-shot once";

    EXPECT_EQ(audio.sources().size(), 2u);
    t.runtime().destroy(menu);
    t.frames(1);
    EXPECT_EQ(audio.sources().size(), 1u);
}

TEST(AudioModel, TheListenerSwitchedOnLastIsTheOneHeard) {
    TestRuntime t;
    AudioSystem& audio = t.runtime().service<AudioSystem>();
    auto& a = t.make("A").addComponent<AudioListener>();
    auto& b = t.make("B").addComponent<AudioListener>();
    EXPECT_EQ(audio.listener(), &b);
    // Switching off the latest listener hands hearing back to the earlier one, which is still
    // enabled.
    b.setEnabled(false);
    EXPECT_EQ(audio.listener(), &a);
    audio.setPaused(true);
    EXPECT_TRUE(audio.paused());
}

} // namespace
} // namespace dig
