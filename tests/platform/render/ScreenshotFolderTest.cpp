/*
 * Checks which names captureScreenshot accepts and where the picture would go. Each case runs in
 * its own runtime with a data folder under the temporary directory, asks for one capture, and
 * looks at the returned path, the queue and the log. No frame is run, so an accepted request is
 * still waiting when it is inspected.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/render/ScreenCapture.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

struct NameCase {
    const char* name;
    const char* file;
    bool accepted;
};

class ScreenshotNames : public ::testing::TestWithParam<NameCase> {
protected:
    void run(test::TestRuntime& t, const std::filesystem::path& data);
};

TEST_P(ScreenshotNames, OnlyPlainFileNamesGoIntoTheScreenshotsFolder) {
    // The process id keeps test processes running side by side out of each other's folder.
    const auto data =
        std::filesystem::temp_directory_path() / ("digsite-shot-names-" + std::to_string(::getpid()));
    RuntimeConfig c = test::TestRuntime::defaults();
    c.dataDir = data;
    auto t = std::make_unique<test::TestRuntime>(c);
    run(*t, data);
    // The runtime goes first, so nothing of it still uses the folder when that is removed. The
    // error code keeps a failed removal from throwing.
    t.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

// Kept apart from the test body because a failed ASSERT only leaves the function it stands in: the
// caller still removes the folder.
void ScreenshotNames::run(test::TestRuntime& t, const std::filesystem::path& data) {
    auto& capture = t.runtime().service<ScreenCapture>();
    const auto file = capture.captureScreenshot(GetParam().file, 2);
    if (GetParam().accepted) {
        EXPECT_EQ(file, data / "screenshots" / GetParam().file);
        ASSERT_EQ(capture.pending(), 1u);
        // Indexing is allowed only because the ASSERT above found exactly one request.
        EXPECT_EQ(capture.take()[0].sizeFactor, 2);
        EXPECT_TRUE(t.log().captured().empty());
    } else {
        EXPECT_TRUE(file.empty());
        EXPECT_EQ(capture.pending(), 0u);
        // The whole log is compared, so a refusal must write this one line and nothing else.
        EXPECT_EQ(t.log().captured(),
                  std::vector<std::string>{"screen capture refused: \"" + std::string(GetParam().file) +
                                           "\" is not a file name"});
    }
}

// Two leading dots alone are fine, as "..Image 1.png" has no separator and stays in the folder. A
// backslash is refused even though POSIX allows it within a file name.
INSTANTIATE_TEST_SUITE_P(Names, ScreenshotNames,
                         ::testing::Values(NameCase{"plain", "Image 7.png", true},
                                           NameCase{"dotsInside", "..Image 1.png", true},
                                           NameCase{"parent", "../Image 1.png", false},
                                           NameCase{"folder", "sub/Image 1.png", false},
                                           NameCase{"absolute", "/etc/Image 1.png", false},
                                           NameCase{"backslash", "..\\Image 1.png", false},
                                           NameCase{"newline", "Image\n1.png", false},
                                           NameCase{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenshotFolder, ARunWithoutADataFolderRefusesScreenshots) {
    test::TestRuntime t;
    auto& capture = t.runtime().service<ScreenCapture>();
    EXPECT_TRUE(capture.captureScreenshot("Image 1.png").empty());
    EXPECT_TRUE(t.log().contains("screen capture refused: no data folder"));
}

} // namespace
} // namespace dig
