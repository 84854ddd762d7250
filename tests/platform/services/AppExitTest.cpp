/*
 * Checks both ways the quit service can end a run: stopping the loop, or switching to a named
 * return scene while the loop goes on. Either way the store must be flushed first. The fixture
 * supplies a store backed by a file and two empty scenes, and starts in the first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/Runtime.h"
#include "platform/services/AppExit.h"
#include "platform/store/KeyValueStore.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

RuntimeConfig withDataDir(const std::filesystem::path& dir) {
    RuntimeConfig c = test::TestRuntime::defaults();
    c.dataDir = dir;
    return c;
}

// A store with a file behind it, so that a flush really commits.
struct AppExitTest : ::testing::Test {
    // Must stay declared before the runtime, whose initialiser reads it. The process id keeps test
    // processes running side by side out of each other's folder.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("digsite-appexit-" + std::to_string(::getpid()));
    test::TestRuntime t{withDataDir(data)};
    ~AppExitTest() override {
        // The error_code form reports failure without throwing, and an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void SetUp() override {
        std::vector<SceneManager::Entry> entries;
        for (const char* name : {"Start", "Menu"})
            entries.push_back({name, t.writeFile(std::string("scenes/") + name + ".json",
                                                 std::string(R"({"name": ")") + name + R"(", "objects": []})")});
        t.runtime().scenes().setBuildOrder(std::move(entries));
        t.runtime().scenes().switchNow(0);
    }
};

TEST_F(AppExitTest, QuitFlushesTheStoreAndEndsTheLoop) {
    t.runtime().store().setInt("agreed", 1);
    t.runtime().service<AppExit>().quit();
    // Checked before any frame runs, so the flush has to happen inside quit itself.
    EXPECT_FALSE(t.runtime().store().hasPendingChanges());
    EXPECT_TRUE(t.runtime().quitRequested());
}

TEST_F(AppExitTest, WithAReturnSceneQuitFlushesAndSwitchesThereInstead) {
    auto& exit = t.runtime().service<AppExit>();
    exit.returnScene = "Menu";
    t.runtime().store().setInt("agreed", 1);
    exit.quit();
    EXPECT_FALSE(t.runtime().store().hasPendingChanges());
    // The scene is checked only after a frame has run, which gives the requested switch time to
    // happen.
    t.frames(1);
    EXPECT_FALSE(t.runtime().quitRequested());
    EXPECT_EQ(t.runtime().scenes().activeName(), "Menu");
    exit.quit();
    t.frames(1);
    EXPECT_EQ(t.runtime().scenes().activeName(), "Menu") << "quitting from the return scene itself stays there";
    EXPECT_FALSE(t.runtime().quitRequested());
}

} // namespace
} // namespace dig
