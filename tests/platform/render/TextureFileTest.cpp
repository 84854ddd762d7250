/*
 * Checks which paths TextureLibrary agrees to load, using a real image inside the assets folder, a
 * symbolic link to one outside it, and a named pipe. Accepted files give a texture; refused ones
 * give null and one log line each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "OffscreenWindow.h"
#include "platform/core/Log.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/TextureLibrary.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

namespace fs = std::filesystem;

TEST(TextureFile, OnlyRegularFilesInsideTheAssetsAreRead) {
    test::OffscreenWindow window{64, 64};
    DIG_NEED_WINDOW(window);
    test::TestRuntime t;
    Pixels pixel;
    pixel.width = pixel.height = 1;
    pixel.rgba = {10, 20, 30, 255};
    std::string error;
    ASSERT_TRUE(writePng(t.folder() / "inside.png", pixel, false, error)) << error;
    // A sibling of the assets folder, named after it so that runs with different folders do not
    // collide.
    const fs::path outside = t.folder().parent_path() / (t.folder().filename().string() + "-outside.png");
    ASSERT_TRUE(writePng(outside, pixel, false, error)) << error;
    fs::create_symlink(outside, t.folder() / "link.png");
    // Opening a pipe for reading normally waits for a writer, so a library that simply opened it
    // would hang the test.
    ASSERT_EQ(mkfifo((t.folder() / "pipe.png").c_str(), 0600), 0);

    Log log;
    log.capture(true);
    TextureLibrary textures(window.get()->gl(), t.folder(), log);
    EXPECT_NE(textures.get("inside.png"), nullptr);
    EXPECT_EQ(textures.get("link.png"), nullptr) << "followed a link out of the assets folder";
    EXPECT_EQ(textures.get("pipe.png"), nullptr);
    // The accepted image logs nothing, so the two lines are the link's and the pipe's, in the
    // order asked.
    ASSERT_EQ(log.captured().size(), 2u);
    EXPECT_NE(log.captured()[0].find("inside the assets folder"), std::string::npos) << log.captured()[0];
    EXPECT_NE(log.captured()[1].find("a regular file"), std::string::npos) << log.captured()[1];
    fs::remove(outside);
}

} // namespace
} // namespace dig
