#pragma once
// A player stand-in for whole levels: opens a level from the level selection of the shipped game and then
// plays it only through what a child can touch (named axes, on-screen buttons, pointers), reading the scene
// to steer. Runs on a fresh runtime with an in-memory store.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "support/TestRuntime.h"

namespace dig::test {

class LevelBot {
public:
    /// A fresh game whose store has the notice accepted, the tutorial done and `level` unlocked, stepped
    /// with frames of `frameSeconds` (a slow device's frames hold several physics steps).
    explicit LevelBot(int level, float frameSeconds = TestRuntime::frameSeconds);
    /// A first play: the notice accepted, the tutorial not yet done.
    struct FirstPlay {};
    explicit LevelBot(FirstPlay);

    /// Main menu → Play → the level's card → loading screen → the gameplay scene. False when a screen on
    /// the way did not come.
    bool openGameplay();
    /// On the open level selection: slides the row until the card of `level` is in the middle, on screen
    /// and pressable, and taps it. False when it never gets there.
    bool tapLevelCard(int level);
    /// openGameplay, then closes the level's story, if it has one, and the briefing, each once the start
    /// fade has cleared so that a child can see it.
    /// False when a screen on the way did not come.
    bool openFromLevelSelection();
    /// Runs until the element at `path` is up and the start fade has cleared off the screen over it, at most
    /// 5 s. False when that never happens.
    bool seenThroughFade(const std::string& path);

    // What a child does. Axis pushes and taps are counted.
    void axis(const std::string& name, float value);
    void tap(const std::string& path);
    void hold(const std::string& path);
    void release(const std::string& path);
    /// Holds a button for `seconds` of game time.
    void holdFor(const std::string& path, double seconds);
    /// A keyboard key goes down or up ("W", "Return"), as the window reports it; a key going down counts as
    /// a push.
    void key(const std::string& name, bool down);
    /// A key pressed and let go in the next frame; counts as a tap.
    void tapKey(const std::string& name);
    /// A finger put down on the element at `from`, slid over `seconds` onto the element at `to` and lifted
    /// there (one tap). False when either is not on the screen.
    bool drag(const std::string& from, const std::string& to, double seconds = 0.5);
    /// A finger put down at screen point `a` (reference pixels), slid to `b` and lifted (one tap).
    void swipe(glm::vec2 a, glm::vec2 b, double seconds = 0.5);

    // What a child sees.
    [[nodiscard]] GameObject* find(const std::string& path) const;
    [[nodiscard]] bool shown(const std::string& path) const;
    /// The whole user-interface element lies inside the screen.
    [[nodiscard]] bool onScreen(const std::string& path) const;
    /// The object's button is on screen and takes taps.
    [[nodiscard]] bool interactable(const std::string& path) const;
    [[nodiscard]] glm::vec3 position(const std::string& path) const;
    [[nodiscard]] glm::vec3 forward(const std::string& path) const;
    [[nodiscard]] std::string text(const std::string& path) const;
    /// Screen point (reference pixels, origin top-left) of the centre of a user-interface element.
    [[nodiscard]] glm::vec2 screenCentre(const std::string& path) const;
    [[nodiscard]] bool logged(const std::string& line) const;
    [[nodiscard]] int logCount(const std::string& line) const;

    /// Steps frames until `done` holds or `seconds` pass; true when it held. `each` runs before every frame.
    bool runUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {});
    void wait(double seconds);
    [[nodiscard]] double now() const;

    /// Drives the machine on `path` with the drive axes towards `target` (x, z) until it is within `radius`
    /// or `seconds` pass. Steering follows the angle to the target; the throttle eases off near it.
    bool driveTo(const std::string& path, glm::vec2 target, float radius, double seconds, float throttle = 1.0f);
    /// The same, stopping early once `until` holds (a goal that freezes the machine before the point).
    bool driveTo(const std::string& path, glm::vec2 target, float radius, double seconds, float throttle,
                 const std::function<bool()>& until);
    void stopDriving();
    /// Like driveTo, but drives until `until` holds (or `seconds` pass), easing off within `radius` of `target`.
    bool driveUntil(const std::string& path, glm::vec2 target, const std::function<bool()>& until, double seconds,
                    float radius = 3.0f, float throttle = 1.0f);
    /// One frame's drive axes for `path` heading to `target` (x, z) at `throttle`: the steering of driveTo.
    void steerTowards(const std::string& path, glm::vec2 target, float throttle);
    /// Backs `path` straight up (no steering) until `done` holds or `seconds` pass.
    bool reverseUntil(const std::function<bool()>& done, double seconds);

    /// Waits for the completion panel; checks "levelcomplete" once and the unlock (completion unlocks at most
    /// level 10).
    bool completed(double seconds);
    /// The touch controls (buttons, hold buttons, sticks) that are shown and switched on outside `panel`:
    /// under a panel that ends the run there should be none.
    [[nodiscard]] std::vector<std::string> controlsOutside(const std::string& panel) const;

    [[nodiscard]] int taps() const { return taps_; }
    [[nodiscard]] int pushes() const { return pushes_; }
    [[nodiscard]] int level() const { return level_; }
    /// Every log line with its game time plus the poses of the objects named, for run-to-run comparison.
    [[nodiscard]] std::string trace(const std::vector<std::string>& paths) const;
    /// Game time at which the level's gameplay began (the briefing closed).
    [[nodiscard]] double startedAt() const { return startedAt_; }

    /// What the bot did, as an input script for the real executable: every event's time moved by `offset`
    /// (the main menu appears later in a whole app run than in the bot's).
    [[nodiscard]] nlohmann::json script(double offset) const;
    /// script(offset) for a whole app run from its first scene on a fresh data folder: the store first says
    /// what the bot's store held (the notice accepted, the tutorial done, the level unlocked).
    [[nodiscard]] nlohmann::json appScript(double offset = kScriptOffset) const;
    /// With DIGSITE_BOT_SCRIPT=file set, writes appScript(offset) there, and to file.log the bot's log
    /// from the main menu on, each line after its game time moved by `offset` as `--log-times` writes it.
    void writeScriptIfAsked(double offset = kScriptOffset) const;
    /// How much later the main menu appears in a whole app run than in a bot's, in seconds: the end of
    /// the frame that switches to it, when frames are 1/60 s (boot, then the splash).
    static constexpr double kScriptOffset = 4.5;
    /// How far apart the level selection's cards stand (reference pixels): one swipe moves the row by one.
    static constexpr float kCardSpacing = 460.0f;

    TestRuntime& runtime() { return t_; }

private:
    void flush();
    /// Sets the drive axes for one frame towards `target`.
    void steer(const std::string& path, glm::vec2 target, float radius, float throttle);
    /// Reports a failed step with the log so far; false.
    bool said(const std::string& what);

    TestRuntime t_;
    int level_;
    float frameSeconds_;
    int taps_ = 0;
    int pushes_ = 0;
    double startedAt_ = 0.0;
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<nlohmann::json> done_;
    nlohmann::json pending_ = nlohmann::json::array();
    void record(nlohmann::json event);
    /// Notes the game time of the log lines written since the last call.
    void stampLog();
    std::vector<std::pair<double, std::string>> timedLog_;
    size_t skippedLines_ = 0;
};

} // namespace dig::test
