/*
 * Checks the path from a spoken line to a playable clip. A line is stripped to its spoken text,
 * that text gives a file name, and the voice service looks for that file in its folder and reads
 * it as WAV. The tests write their own files into the runtime's folder, so a clip must be written
 * under the name that fileFor gives for the same line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/VoiceClips.h"
#include "platform/audio/WavClip.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// A PCM WAV file written byte by byte, so the reader is checked against the format and not against itself.
void writeWav(const std::filesystem::path& file, int rate, int channels,
              const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    // Values go out in the host's byte order, so the files are valid WAV, which is little-endian,
    // on a little-endian host.
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

TEST(WavClip, ReadsMonoAndFoldsStereoAtTheFilesRate) {
    test::TestRuntime t;
    const auto mono = t.folder() / "mono.wav";
    writeWav(mono, 16000, 1, std::vector<std::int16_t>(8000, 1200));
    std::string error;
    const auto a = loadWavClip(mono, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->sampleRate, 16000);
    EXPECT_EQ(a->samples.size(), 8000u);
    EXPECT_FLOAT_EQ(a->seconds(), 0.5f);
    EXPECT_EQ(a->samples[100], 1200);

    const auto stereo = t.folder() / "stereo.wav";
    // Two interleaved channels of 2205 values each must fold into 2205 samples; the tolerance of 2
    // below allows for rounding, while adding the channels would give 1600.
    writeWav(stereo, 22050, 2, std::vector<std::int16_t>(2 * 2205, 800));
    const auto b = loadWavClip(stereo, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->samples.size(), 2205u);
    EXPECT_NEAR(b->samples[50], 800, 2);
}

TEST(WavClip, MissingOrDamagedFilesAreRefusedWithAReason) {
    test::TestRuntime t;
    std::string error;
    EXPECT_FALSE(loadWavClip(t.folder() / "none.wav", error));
    EXPECT_FALSE(error.empty());
    const auto junk = t.writeFile("junk.wav", "RIFF1234WAVEnot a format chunk at all");
    // Emptied so that the message of the first refusal cannot satisfy the second check.
    error.clear();
    EXPECT_FALSE(loadWavClip(junk, error));
    EXPECT_FALSE(error.empty());
}

TEST(VoiceClips, SpokenTextDropsTagsAndSpareSpaces) {
    struct Case {
        const char* name;
        const char* text;
        const char* spoken;
    };
    for (const Case& c : {Case{"plain", "Well done!", "Well done!"},
                          Case{"tags", "<b>Fill</b> the <color=#ff0000>pool</color>.", "Fill the pool."},
                          Case{"spaces", "  Dig\tthe\n\nsand  ", "Dig the sand"},
                          Case{"blank", " <b></b> ", ""}, Case{"lone angle", "3 < 4", "3 < 4"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VoiceClips::spokenText(c.text), c.spoken);
    }
    // The file follows the spoken text, so markup or spacing never needs a clip of its own.
    EXPECT_EQ(VoiceClips::fileFor("<b>Well</b>  done!"), VoiceClips::fileFor("Well done!"));
    EXPECT_NE(VoiceClips::fileFor("Well done!"), VoiceClips::fileFor("Well done."));
    EXPECT_EQ(VoiceClips::fileFor("Well done!").size(), std::string("line-0123456789abcdef.wav").size());
    EXPECT_EQ(VoiceClips::fileFor("  "), "");
}

TEST(VoiceClips, ClipOfALineInTheFolderTellsItsLengthAndAMissingLineHasNone) {
    test::TestRuntime t;
    auto& voice = t.runtime().service<VoiceClips>();
    voice.setFolder(t.folder());
    // 33075 samples at 22050 per second last 1.5 s. The file appears only after setFolder, so
    // clipFor has to find files added later.
    writeWav(t.folder() / VoiceClips::fileFor("Well done!"), 22050, 1, std::vector<std::int16_t>(33075, 500));
    const auto clip = voice.clipFor("Well done!");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(VoiceClips::isVoiceClip(*clip));
    EXPECT_FLOAT_EQ(t.runtime().service<AudioSystem>().clipLength(*clip), 1.5f);
    ASSERT_NE(voice.samples(*clip), nullptr);
    EXPECT_EQ(voice.samples(*clip)->samples.size(), 33075u);
    EXPECT_FALSE(voice.clipFor("Never recorded."));
    // A name that is not a voice clip's gives null rather than some clip.
    EXPECT_EQ(voice.samples("click"), nullptr);
}

TEST(VoiceClips, AnUnreadableClipIsReportedOnceAndPlaysNothing) {
    test::TestRuntime t;
    auto& voice = t.runtime().service<VoiceClips>();
    voice.setFolder(t.folder());
    // The file has the right name but no WAV content, so it is found and then fails to read.
    t.writeFile(VoiceClips::fileFor("Oops!"), "not a wav");
    EXPECT_FALSE(voice.clipFor("Oops!"));
    // Asking again still gives nothing, but must not add a second report to the log.
    EXPECT_FALSE(voice.clipFor("Oops!"));
    int reports = 0;
    for (const auto& line : t.log().captured())
        reports += line.find("unreadable") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

} // namespace
} // namespace dig
