/*
 * Checks the step a FrameClock returns for a given wall time, and the frame at which it reports a
 * run as played. Both tests pass their arguments through parseCommandLine and give each case a
 * fresh clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrameClock.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// The program name goes in before the pointers are taken, because a later insert could move the
// strings that argv points to.
CommandLine parsed(std::vector<std::string> args) {
    args.insert(args.begin(), "digsite");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    CommandLine cmd;
    EXPECT_FALSE(parseCommandLine(static_cast<int>(argv.size()), argv.data(), cmd).has_value());
    return cmd;
}

// A script plays the same headless and in a window only when the window steps the same frames.
TEST(FrameClock, FramesAreFixedHeadlessAndInAWindowGivenFixedDt) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool headless;
        double wall;
        float frame;
    };
    const Case cases[] = {
        {"headless default", {"--headless"}, true, 0.5, 1.0f / 60.0f},
        {"headless given", {"--headless", "--fixed-dt", "0.02"}, true, 0.001, 0.02f},
        {"window follows the clock", {}, false, 0.025, 0.025f},
        {"window stall cut short", {}, false, 3.0, 0.1f},
        {"window given", {"--fixed-dt", "0.016666666666666666"}, false, 0.08, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandLine cmd = parsed(c.args);
        FrameClock clock(cmd, c.headless);
        // The comparison is exact, so the long decimal 0.016666666666666666 must become the same
        // float as 1.0f / 60.0f.
        EXPECT_EQ(clock.next(c.wall), c.frame);
    }
}

TEST(FrameClock, ARunEndsAtRunForAndHeadlessAfterTenSecondsWithoutIt) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool headless;
        int framesToEnd; // -1: never
    };
    // Each count is run length over step: 2 s at 0.1 s is 20 frames, and the headless default of
    // 10 s is 100.
    const Case cases[] = {
        {"headless default", {"--headless", "--fixed-dt", "0.1"}, true, 100},
        {"headless run-for", {"--headless", "--fixed-dt", "0.1", "--run-for", "2"}, true, 20},
        {"window run-for", {"--fixed-dt", "0.1", "--run-for", "3"}, false, 30},
        {"window without", {"--fixed-dt", "0.1"}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandLine cmd = parsed(c.args);
        FrameClock clock(cmd, c.headless);
        test::TestRuntime t;
        int frames = 0;
        // The cap of 200 lies well past the longest finite case, 100 frames, so reaching it stands
        // for a run that never ends.
        while (!clock.played(t.runtime()) && frames < 200) {
            t.runtime().frame(clock.next(0.0));
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToEnd < 0 ? 200 : c.framesToEnd);
    }
}

} // namespace
} // namespace dig
