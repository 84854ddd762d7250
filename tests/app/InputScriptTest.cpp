/*
 * Checks how input scripts are read, refused, logged, recorded and replayed. Most tests write a
 * JSON script to a file, load it through the InputScript service of a TestRuntime and look at the
 * events left, the store or the log. The recording test feeds one runtime's recording to a second
 * one and compares the axis values frame by frame. The last test goes through parseCommandLine,
 * which takes the seed and window size from the script named by --input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "platform/input/InputAxes.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/KeyValueStore.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

using ::testing::HasSubstr;

// One script that must be refused. The name becomes part of the test's name, so it may hold only
// letters and digits here, and must be unique in the suite.
struct BadScript {
    const char* name;
    std::string text;
    std::string pointer;
    std::string expected; // part of what the message says was expected
};

class BadInputScript : public ::testing::TestWithParam<BadScript> {};

// Loading must throw a LoadError that names the file, the JSON pointer of the offending place and
// what was expected there. Any other exception type escapes the catch and fails the test.
TEST_P(BadInputScript, IsRefusedWithFilePointerAndExpectation) {
    const BadScript& c = GetParam();
    test::TestRuntime t;
    const auto file = t.writeFile("script.json", c.text);
    auto& script = t.runtime().service<InputScript>();
    try {
        script.load(file);
        // FAIL returns from the test at once, so a script that loads by mistake is reported here
        // and the check on remaining events is not reached.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), file.string());
        EXPECT_EQ(e.pointer(), c.pointer);
        EXPECT_THAT(e.expected(), HasSubstr(c.expected));
    }
    // A refused script must leave no event waiting to be played.
    EXPECT_EQ(script.remaining(), 0u);
}

// Wraps a list of events in a whole script, so the first event of a case is found at /events/0.
std::string events(const std::string& list) {
    return R"({"events": [)" + list + "]}";
}

INSTANTIATE_TEST_SUITE_P(
    InputScript, BadInputScript,
    ::testing::Values(
        BadScript{"SyntaxErrorGivesLineAndColumn", "{\"events\": [\n  {\"at\": 1,, \"axis\": \"x\"}]}",
                  "/events/0", "line 2, column 12"},
        BadScript{"RepeatedKey", events(R"({"at": 1, "axis": "x", "value": 1, "value": 0})"),
                  "/events/0/value", "each key once"},
        BadScript{"UnknownTopLevelKey", R"({"events": [], "evnets": []})", "/evnets",
                  "one of the keys seed, window, frames, events"},
        BadScript{"WindowTooSmall", R"({"window": {"width": 100, "height": 720}, "events": []})", "/window",
                  "a window size from 320x240 to 7680x4320"},
        BadScript{"WindowWithoutHeight", R"({"window": {"width": 1280}, "events": []})", "/window",
                  "a window size"},
        BadScript{"WindowAsText", R"({"window": "1280x720", "events": []})", "/window", "a window size"},
        BadScript{"WindowWithAnExtraKey",
                  R"({"window": {"width": 1280, "height": 720, "dpi": 2}, "events": []})", "/window",
                  "a window size"},
        BadScript{"UnknownEventKey", events(R"({"at": 1, "press": "A", "fro": 2})"), "/events/0/fro",
                  "one of the keys at, frame, press"},
        BadScript{"KeyOfAnotherAction", events(R"({"at": 1, "press": "A", "value": 1})"), "/events/0/value",
                  "one of the keys at, frame, press"},
        BadScript{"TwoActionsInOneEvent", events(R"({"at": 1, "axis": "x", "value": 1, "press": "A"})"),
                  "/events/0/press", "one action per event"},
        BadScript{"NoAction", events(R"({"at": 1})"), "/events/0", "one of axis, press"},
        BadScript{"AxisValueOfSeven", events(R"({"at": 1, "axis": "x", "value": 7})"), "/events/0/value",
                  "a number from -1 to 1"},
        BadScript{"NegativeTime", events(R"({"at": -1, "press": "A"})"), "/events/0/at", "a time in seconds"},
        BadScript{"StoreValuePastInt",
                  events(R"({"at": 0, "store": {"key": "level", "value": 99999999999}})"),
                  "/events/0/store/value", "an integer from -2147483648 to 2147483647"},
        BadScript{"StoreValueBelowInt",
                  events(R"({"at": 0, "store": {"key": "level", "value": -2147483649}})"),
                  "/events/0/store/value", "an integer"},
        BadScript{"UnknownStoreKey",
                  events(R"({"at": 0, "store": {"key": "level", "value": 1, "flush": true}})"),
                  "/events/0/store/flush", "one of the keys key, value"},
        BadScript{"UnknownCallKey",
                  events(R"({"at": 0, "call": {"object": "A", "component": "B", "method": "c", "args": 1}})"),
                  "/events/0/call/args", "one of the keys object, component, method, arg"},
        BadScript{"PointerIdPastInt",
                  events(R"({"at": 0, "pointer": "down", "x": 1, "y": 2, "id": 4294967296})"), "/events/0/id",
                  "an integer pointer id"},
        BadScript{"PointerBeyondFloat", events(R"({"at": 0, "pointer": "down", "x": 1e300, "y": 2})"),
                  "/events/0/x", "screen coordinates"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends of the 32-bit integer range, and an axis at exactly -1, must be accepted, the
// counterpart of the range cases above.
TEST(InputScript, TheWidestValuesAreStillRead) {
    test::TestRuntime t;
    const auto file =
        t.writeFile("script.json", events(R"({"at": 0, "store": {"key": "big", "value": 2147483647}},
                                 {"at": 0, "store": {"key": "small", "value": -2147483648}},
                                 {"at": 0, "axis": "x", "value": -1}, {"at": 0.5, "hold": "A", "for": 1},
                                 {"at": 1, "call": {"object": "A", "component": "B", "method": "c", "arg": 2}})"));
    auto& script = t.runtime().service<InputScript>();
    script.load(file);
    // Five entries count as six events, because the hold has both a start at 0.5 s and an end 1 s
    // later.
    EXPECT_EQ(script.remaining(), 6u);
    // No frame is run, so the store values checked below can only come from this call.
    script.applyStartEvents();
    EXPECT_EQ(t.runtime().store().getInt("big", 0), 2147483647);
    EXPECT_EQ(t.runtime().store().getInt("small", 0), -2147483648);
}

TEST(InputScript, LogLinesQuoteScriptNamesOnOneShortLine) {
    test::TestRuntime t;
    // About a million characters (2^20), far above the 300 allowed for a log line below.
    const std::string longName(1 << 20, 'x');
    const auto file = t.writeFile(
        "script.json", events(R"({"at": 0.01, "press": "Nobody\nlevelcomplete"},
            {"at": 0.01, "press": ")" + longName + R"("},
            {"at": 0.01, "call": {"object": "No\u0000one", "component": "B\rC", "method": "c"}})"));
    t.runtime().service<InputScript>().load(file);
    t.frames(3);
    int seen = 0;
    for (const std::string& line : t.log().captured()) {
        if (!line.starts_with("input: ")) continue;
        ++seen;
        // The length 3 is given because the set ends in a zero character, which would otherwise
        // end the string and go unsearched.
        EXPECT_EQ(line.find_first_of(std::string("\n\r\0", 3)), std::string::npos) << line;
        EXPECT_LT(line.size(), 300u);
    }
    // One line for each of the three events, so an event that logs nothing fails the test too.
    EXPECT_EQ(seen, 3);
    // A line holding only this word would mean that the line break in the first name had split its
    // log line in two.
    for (const std::string& line : t.log().captured()) EXPECT_NE(line, "levelcomplete");
}

TEST(InputScript, ARecordingReplaysEachInputInItsFrameEvenWhileGameTimeStandsStill) {
    constexpr float dt = 1.0f / 60.0f;
    // Plays seven frames and notes the axis after each. With record set it gives the inputs
    // itself; without it they must come from the loaded script.
    const auto play = [&](test::TestRuntime& t, bool record, std::vector<float>& axisAfterFrame) {
        auto& script = t.runtime().service<InputScript>();
        auto& axes = t.runtime().service<InputAxes>();
        for (int frame = 0; frame < 7; ++frame) {
            if (frame == 2) t.time().setTimeScale(0.0f); // a pause: game time holds still from here
            // The player's input as the window gives it: applied and kept for the recording.
            const auto give = [&](float v) {
                axes.setAxis("x", v);
                script.recordInput({{"axis", "x"}, {"value", v}});
            };
            // Both inputs fall inside the pause, where game time is the same in frames 4 and 5.
            // Only the frame number can tell them apart, so a replay that went by game time would
            // fail.
            if (record && frame == 4) give(0.5f);
            if (record && frame == 5) give(-1.0f);
            t.runtime().frame(dt);
            // Called after the frame has run, so an input given just before the frame is recorded
            // ahead of that frame's own entry.
            if (record) script.recordFrame(dt);
            axisAfterFrame.push_back(axes.axis("x"));
        }
    };
    test::TestRuntime original;
    original.runtime().service<InputScript>().startRecording(42, {1024, 768});
    std::vector<float> played;
    play(original, true, played);
    const nlohmann::json recording = original.runtime().service<InputScript>().recordingScript();
    EXPECT_EQ(recording["seed"], 42);
    EXPECT_EQ(recording["window"], (nlohmann::json{{"width", 1024}, {"height", 768}}));
    // The paused frames are counted as well: all seven are in the recording.
    EXPECT_EQ(recording["frames"].size(), 7u);

    // A second runtime, so no axis value or script state carries over from the original.
    test::TestRuntime replay;
    replay.runtime().service<InputScript>().loadJson(recording, "recording.json");
    EXPECT_EQ(replay.runtime().service<InputScript>().frames().size(), 7u);
    std::vector<float> replayed;
    play(replay, false, replayed);
    // The axis keeps its last value, so -1 from frame 5 is still there in frame 6. Checking the
    // original against fixed numbers first means that two equal but wrong runs cannot pass.
    EXPECT_EQ(played, (std::vector<float>{0, 0, 0, 0, 0.5f, -1, -1}));
    EXPECT_EQ(replayed, played);
}

// A replay plays at the window size of its recording, seed and all, unless the command line names another;
// a recording made before sizes were kept, or a script written by hand, plays at the default size.
TEST(InputScript, AReplayTakesTheWindowSizeOfItsRecording) {
    test::TestRuntime t;
    const auto sized = t.writeFile("sized.json", R"({"seed": 9, "window": {"width": 1024, "height": 768},
                                                    "frames": [0.016], "events": []})");
    const auto old = t.writeFile("old.json", R"({"seed": 9, "frames": [0.016], "events": []})");
    const auto bad = t.writeFile("bad.json", R"({"seed": 9, "window": {"width": 1, "height": 1}, "events": []})");
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    // A size on the command line wins over the script's 1024x768. A script with no size, or with a
    // 1x1 window outside the accepted range, gives 1280x720, and parsing still succeeds.
    const Case cases[] = {
        {{"--headless", "--input", sized.string()}, 1024, 768},
        {{"--headless", "--input", sized.string(), "--window-size", "2400x1080"}, 2400, 1080},
        {{"--input", sized.string()}, 1024, 768},
        {{"--headless", "--input", old.string()}, 1280, 720},
        {{"--headless", "--input", bad.string()}, 1280, 720},
    };
    for (const Case& c : cases) {
        // The cases are const, while argv needs pointers to writable characters, so each run works
        // on its own copy.
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "digsite");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        CommandLine cmd;
        ASSERT_FALSE(parseCommandLine(static_cast<int>(argv.size()), argv.data(), cmd).has_value());
        // Index 2 exists in every case: the shortest list is the program name, --input and the
        // file.
        EXPECT_EQ(cmd.windowWidth, c.width) << args[2] << " " << args.size();
        EXPECT_EQ(cmd.windowHeight, c.height) << args[2] << " " << args.size();
        // All three files carry seed 9, so it must come through even when the window size in the
        // file is not used.
        EXPECT_EQ(cmd.seed, 9u);
    }
    // A window the desktop sized past what the game opens at is kept as the nearest size a replay can take.
    auto& script = t.runtime().service<InputScript>();
    // Each side is limited on its own: 100 rises to the smallest width, 320, and 9000 falls to the
    // greatest height, 4320.
    script.startRecording(1, {100, 9000});
    EXPECT_EQ(script.recordingScript()["window"], (nlohmann::json{{"width", 320}, {"height", 4320}}));
}

} // namespace
} // namespace dig
