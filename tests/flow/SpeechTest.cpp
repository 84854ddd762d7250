/*
 * Runs the speech components in a test runtime against real WAV files and a real store on disk.
 * SetUp fills a temporary folder with generated clips and starts a runtime on it; the tests then
 * switch objects on, step frames and look at the audio sources that result. Objects from speaker()
 * begin switched off, so each test decides when a line is shown. What was said is judged by clip
 * name, which VoiceClips derives from the text. Calling start() again acts as a new run on the
 * same stored data and ends the life of every object made before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "flow/Preferences.h"
#include "flow/Speech.h"
#include "flow/SpokenLine.h"
#include "flow/SpokenName.h"
#include "flow/VoiceToggle.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VoiceClips.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

namespace fs = std::filesystem;

// Lines the fixture's voice folder has clips for.
const char* const kSpoken[] = {"Well done!", "Oops! Try again?", "Fill the pool with water.",
                               "The dump truck!"};

// Builds a mono, 16-bit PCM file by hand under the name VoiceClips looks up for this text. The
// 11025 samples at 22050 Hz last half a second.
void writeClip(const fs::path& folder, const char* text) {
    std::vector<std::int16_t> samples(11025, 900);
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(folder / VoiceClips::fileFor(text), std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own field: 36 header bytes plus 22050 bytes of
    // samples gives 22086.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples of 2 bytes each. It has to agree with the rate above and the
    // block size below.
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// A runtime with a real store in a data folder that outlives it, and a voice folder with the lines above.
class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "speech-XXXXXX").string();
        // mkdtemp writes the real name over the X characters in place, so it needs a mutable
        // string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "voice");
        for (const char* text : kSpoken)
            writeClip(dir_ / "voice", text);
        start();
    }
    void TearDown() override {
        // The runtime goes first, because its store lives in the folder removed next.
        t_.reset();
        fs::remove_all(dir_);
    }
    // A new app run on the same data folder.
    void start() {
        // The old runtime must be gone before the new one opens the same data folder. Without
        // this, the assignment below would build the new one while the old was still alive.
        t_.reset();
        auto config = test::TestRuntime::defaults();
        config.dataDir = dir_ / "data";
        t_ = std::make_unique<test::TestRuntime>(config);
        t_->runtime().service<VoiceClips>().setFolder(dir_ / "voice");
    }
    // An object, switched off, that says `line` (or its Text `text` when the line is empty) when shown.
    GameObject& speaker(const std::string& name, const std::string& line, const std::string& text = "") {
        GameObject& o = t_->make(name);
        // Switched off before the components go on, so adding them does not count as showing the
        // object.
        o.setActive(false);
        if (!text.empty()) o.addComponent<Text>().text = text;
        o.addComponent<SpokenLine>().line = line;
        return o;
    }
    // The source a line was said through (the one whose clip is a spoken line).
    static AudioSource* voiceOf(const GameObject& o) {
        // An object may carry other sources, such as an engine, so the clip decides which one is
        // the voice. A source that has stopped still counts while it holds its clip.
        for (AudioSource* s : o.getComponents<AudioSource>())
            if (VoiceClips::isVoiceClip(s->clip)) return s;
        return nullptr;
    }
    static bool says(const GameObject& o, const char* text) {
        const AudioSource* s = voiceOf(o);
        return s && s->isPlaying() &&
               s->clip == std::string(VoiceClips::kClipPrefix) + VoiceClips::fileFor(text);
    }
    // Each comparison adds 0 or 1, so the result is the number of captured lines with that prefix.
    [[nodiscard]] int missingReports() const {
        int n = 0;
        for (const auto& line : t_->log().captured())
            n += line.starts_with("no voice clip for");
        return n;
    }

    fs::path dir_;
    std::unique_ptr<test::TestRuntime> t_;
};

TEST_F(SpeechTest, ShownLinesAreSpokenFromTheirLineOrTheirText) {
    GameObject& cheer = speaker("Cheer", "Well done!");
    GameObject& oops = speaker("Oops", "", "Oops! Try again?");
    t_->frames(1);
    // Null here means no source holds a voice clip yet, which is stronger than one being silent.
    EXPECT_EQ(voiceOf(cheer), nullptr);
    cheer.setActive(true);
    t_->frames(1);
    EXPECT_TRUE(says(cheer, "Well done!"));
    // A new line cuts the one being said.
    oops.setActive(true);
    t_->frames(1);
    EXPECT_TRUE(says(oops, "Oops! Try again?"));
    EXPECT_FALSE(voiceOf(cheer)->isPlaying());
    EXPECT_EQ(missingReports(), 0);
}

TEST_F(SpeechTest, APanelThatFillsItsTextAsItOpensIsReadFilled) {
    // The single space is not empty, so speaker() adds a Text for the test to fill later.
    GameObject& briefing = speaker("Briefing", "", " ");
    briefing.setActive(true);
    // The text changes after the object is switched on but before a frame runs, so the line has to
    // be read later than the switch. The bold tags must also drop out for the clip name to match.
    briefing.getComponent<Text>()->setText("<b>Fill</b> the pool with water.");
    t_->frames(1);
    EXPECT_TRUE(says(briefing, "Fill the pool with water."));
}

TEST_F(SpeechTest, ALineWithoutAClipPlaysNothingAndLogsOneLine) {
    GameObject& step = speaker("Step", "Tap here to pause.");
    step.setActive(true);
    // Three frames with one report expected show that a missing clip is not reported again on each
    // frame.
    t_->frames(3);
    EXPECT_FALSE(voiceOf(step) && voiceOf(step)->isPlaying());
    EXPECT_EQ(missingReports(), 1);
    EXPECT_TRUE(t_->log().contains("no voice clip for \"Tap here to pause.\""));
}

TEST_F(SpeechTest, TheVoiceButtonSilencesSpeechAndTheChoiceSurvivesARestart) {
    GameObject& button = t_->make("VoiceButton");
    Image& icon = t_->make("Icon", &button).addComponent<Image>();
    auto& toggle = button.addComponent<VoiceToggle>();
    toggle.icon = &icon;
    GameObject& cheer = speaker("Cheer", "Well done!");
    cheer.setActive(true);
    t_->frames(1);
    EXPECT_EQ(icon.sprite, "speaker");
    ASSERT_TRUE(says(cheer, "Well done!"));

    toggle.btn_voice(); // the line being said stops at once
    EXPECT_EQ(icon.sprite, "speakerOff");
    EXPECT_FALSE(voiceOf(cheer)->isPlaying());
    // Switching off and on is a new showing, which would speak again if the voice were on.
    cheer.setActive(false);
    cheer.setActive(true);
    t_->frames(2);
    EXPECT_FALSE(voiceOf(cheer)->isPlaying());

    start(); // the store was flushed by the button, not by the end of the run
    // The fallback is 1, so a 0 can only have come from the store.
    EXPECT_EQ(readStoredInt(kVoiceKey, 1), 0);
    // The restart destroyed the earlier objects, so the references above are dead and everything
    // is made anew.
    GameObject& again = speaker("Cheer", "Well done!");
    GameObject& button2 = t_->make("VoiceButton");
    Image& icon2 = t_->make("Icon", &button2).addComponent<Image>();
    auto& toggle2 = button2.addComponent<VoiceToggle>();
    toggle2.icon = &icon2;
    again.setActive(true);
    t_->frames(1);
    EXPECT_EQ(icon2.sprite, "speakerOff");
    // With the voice off from the start, this object gets no voice source at all; in the first run
    // one existed and was merely stopped.
    EXPECT_EQ(voiceOf(again), nullptr);
    toggle2.btn_voice();
    EXPECT_EQ(icon2.sprite, "speaker");
    again.getComponent<SpokenLine>()->Speak();
    EXPECT_TRUE(says(again, "Well done!"));
}

TEST_F(SpeechTest, AMachineIsNamedWhenItIsHandedTheControlsNotWhenItStartsWithThem) {
    GameObject& truck = t_->make("Truck");
    // The engine has its own source, so the name must play through another one and leave this clip
    // alone.
    auto& engine = truck.addComponent<AudioSource>();
    engine.clip = "truckEngine";
    engine.loop = true;
    engine.play();
    auto& drive = truck.addComponent<VehicleController>();
    drive.driverCanControl = false;
    truck.addComponent<SpokenName>().spokenName = "The dump truck!";
    // This machine keeps the controller's initial setting and so has the controls from the start,
    // which must not be announced.
    GameObject& first = t_->make("Excavator");
    first.addComponent<VehicleController>();
    first.addComponent<SpokenName>().spokenName = "Well done!";
    t_->frames(2);
    EXPECT_EQ(voiceOf(first), nullptr);
    EXPECT_EQ(voiceOf(truck), nullptr);
    drive.driverCanControl = true;
    t_->frames(1);
    EXPECT_TRUE(says(truck, "The dump truck!"));
    EXPECT_TRUE(engine.isPlaying()) << "the engine runs on under the name";
    EXPECT_EQ(engine.clip, "truckEngine");
    // Taking the controls away and back names it again; keeping them does not.
    t_->seconds(1.0);
    // One second outlasts the half-second clip, so a name repeated while the controls are kept
    // would raise the count.
    EXPECT_EQ(voiceOf(truck)->playCount(), 1);
    drive.driverCanControl = false;
    // The frame between the two changes lets the loss of the controls be seen; without it the flag
    // would look unchanged.
    t_->frames(1);
    drive.driverCanControl = true;
    t_->frames(1);
    EXPECT_EQ(voiceOf(truck)->playCount(), 2);
}

TEST_F(SpeechTest, ANameWatchingNoVehicleIsReportedOnce) {
    GameObject& sign = t_->make("Sign");
    // The object has no VehicleController, so there is nothing for the name to watch.
    sign.addComponent<SpokenName>().spokenName = "The dump truck!";
    t_->frames(3);
    EXPECT_EQ(t_->log().count("SpokenName: controls is not set"), 1);
}

} // namespace
} // namespace dig
