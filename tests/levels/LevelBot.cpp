/*
 * Plays levels through scripted input and judges the outcome from the scene and the log. Actions
 * such as tap(), axis() and swipe() only queue JSON events through record(). runUntil() hands the
 * queue to the input script service and steps the frames, so an action has no effect until
 * runUntil(), or something built on it such as wait(), runs next. The same events stay in done_,
 * and timed log lines in timedLog_, from which script(), appScript() and writeScriptIfAsked() make
 * a replay. The driving methods read the machine's pose before each frame and send changes of the
 * two drive axes.
 */
#include "levels/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "flow/Preferences.h"
#include "support/TouchControls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/input/CraneStick.h"
#include "platform/input/HoldButton.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyboardMap.h"
#include "platform/input/TwoAxisStick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace dig::test {

namespace {

// Three decimals, so 1.23456 prints as 1.235 and traces can agree despite smaller differences.
std::string fixed(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", static_cast<double>(v));
    return b;
}
} // namespace

namespace {
// The input services in the order the executable makes them, so that key events play as in a headless run.
void inputLikeTheGame(Runtime& rt) {
    rt.service<InputScript>();
    rt.service<KeyboardMap>();
}
} // namespace

LevelBot::LevelBot(int level, float frameSeconds) : t_(TestRuntime::shippedAssets()), level_(level), frameSeconds_(frameSeconds) {
    inputLikeTheGame(t_.runtime());
    t_.runtime().scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    writeStoredInt(kAgreedKey, 1);
    writeStoredInt(kTutorialKey, 1);
    Preferences::Instance()->LevelUnlock(level);
}

// Unlike the other constructor, this writes neither the tutorial value nor an unlock, so the run
// starts from what the store gives without them.
LevelBot::LevelBot(FirstPlay) : t_(TestRuntime::shippedAssets()), level_(1), frameSeconds_(TestRuntime::frameSeconds) {
    inputLikeTheGame(t_.runtime());
    t_.runtime().scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    writeStoredInt(kAgreedKey, 1);
}

// The failure does not stop the test. The result is false without exception, so that a caller can
// report and leave in one statement.
bool LevelBot::said(const std::string& what) {
    std::string lines;
    for (const auto& l : t_.log().captured()) lines += "  " + l + "\n";
    ADD_FAILURE() << what << "; the log:\n" << lines;
    return false;
}

bool LevelBot::tapLevelCard(int level) {
    const std::string card = "Canvas/LevelPanel/Row/Level" + std::to_string(level);
    // Only the middle card takes taps, and a finger can only touch what is on the screen: slide the row from
    // the neighbouring card's spot into the middle, one card a swipe, until the level's card is there.
    const float middle = Canvas::kReferenceWidth * 0.5f;
    // A card 1380 to the right of the middle needs three leftward swipes of 460; one only 200 away
    // is dragged just those 200. The position is read again before each swipe, and after 16 swipes
    // the search ends.
    for (int n = 0; n < 16 && !(onScreen(card) && interactable(card)); ++n) {
        const glm::vec2 at = screenCentre(card);
        if (std::isnan(at.x)) return said("the level selection has no card " + card);
        const float side = at.x >= middle ? 1.0f : -1.0f;
        const float reach = std::min(std::abs(at.x - middle), kCardSpacing);
        swipe({middle + side * reach, at.y}, {middle, at.y});
        wait(0.6);
    }
    if (!onScreen(card) || !interactable(card)) return said("the card " + card + " never came into the middle");
    tap(card);
    return true;
}

// A tap on a missing button only leaves a remark in the log, so a main menu that failed to open
// shows up as a failure in tapLevelCard().
bool LevelBot::openGameplay() {
    SceneManager& scenes = t_.runtime().scenes();
    scenes.switchNow(scenes.indexOf("MainMenu"));
    wait(0.5);
    tap("Canvas/MainPanel/PlayButton");
    wait(0.5);
    if (!tapLevelCard(level_)) return false;
    if (!runUntil([&] { return scenes.activeName() == "Gameplay"; }, 20.0)) return said("the gameplay scene never came");
    return true;
}

namespace {
// The level run controller's black image that covers the screen while a level fades in.
constexpr const char* kStartCover = "Cover/Black";
} // namespace

// The level opens behind a fade from black: a child sees a panel only once the fade has cleared.
bool LevelBot::seenThroughFade(const std::string& path) {
    // shown() is false for an object that does not exist, so a scene without the cover counts as
    // cleared.
    return runUntil([&] { return shown(path) && !shown(kStartCover); }, 5.0);
}

bool LevelBot::openFromLevelSelection() {
    if (!openGameplay()) return false;
    // A level that opens with a story shows the briefing once the story is closed.
    const std::string talk = "Levels/Level" + std::to_string(level_) + "/Conversation";
    const std::string story = talk + "/Panel/Card/CloseButton";
    // Looking for the conversation first spares a level without a story the 5 s that
    // seenThroughFade() would spend waiting for it. A story that never shows is not reported here;
    // the briefing check below decides.
    if (find(talk) && seenThroughFade(story)) {
        wait(1.0);
        tap(story);
    }
    if (!seenThroughFade("Canvas/MissionPanel/Card/CloseButton")) return said("the briefing never showed through the fade");
    wait(0.5);
    tap("Canvas/MissionPanel/Card/CloseButton");
    // The tap is only queued at this point, so the briefing gets its press in the frame after this
    // time.
    startedAt_ = now();
    return logged("level " + std::to_string(level_));
}

// Records changes only, plus the first value of each axis even if it is zero. A push is counted
// when an axis leaves zero: 0, 0.5, 1, 1, 0 gives one push and four events, as the repeated 1 is
// dropped.
void LevelBot::axis(const std::string& name, float value) {
    float before = 0.0f;
    bool known = false;
    for (auto& [n, v] : axes_)
        if (n == name) {
            before = v;
            v = value;
            known = true;
        }
    if (!known) axes_.emplace_back(name, value);
    if (before == 0.0f && value != 0.0f) ++pushes_;
    if (before != value || !known) record({{"axis", name}, {"value", value}});
}

// Every action goes through the input script service, as a script of the real executable would, and comes
// in the next frame.
void LevelBot::tap(const std::string& path) {
    if (!shown(path)) {
        // stampLog() knows the bot's remarks by the "bot: " prefix, so any new remark must start
        // with it to stay out of the timed log.
        t_.log().write("bot: nothing to tap at " + path);
        return;
    }
    ++taps_;
    record({{"press", path}});
}

void LevelBot::hold(const std::string& path) {
    if (!shown(path)) {
        t_.log().write("bot: nothing to hold at " + path);
        return;
    }
    ++taps_;
    record({{"hold", path}});
}

// A button that went away while held has let go by itself.
void LevelBot::release(const std::string& path) {
    if (shown(path)) record({{"release", path}});
}

void LevelBot::key(const std::string& name, bool down) {
    if (down) ++pushes_;
    record({{"key", down ? "down" : "up"}, {"name", name}});
}

// The frame between the two events gives them different times. This makes tapKey() step the game
// by itself, while tap() leaves its press queued.
void LevelBot::tapKey(const std::string& name) {
    record({{"key", "down"}, {"name", name}});
    wait(frameSeconds_);
    record({{"key", "up"}, {"name", name}});
    ++taps_;
}

// The time passes even when the button was not there to hold.
void LevelBot::holdFor(const std::string& path, double seconds) {
    hold(path);
    wait(seconds);
    release(path);
}

bool LevelBot::drag(const std::string& from, const std::string& to, double seconds) {
    if (!shown(from) || !shown(to)) {
        t_.log().write("bot: nothing to drag from " + from + " to " + to);
        return false;
    }
    swipe(screenCentre(from), screenCentre(to), seconds);
    return true;
}

// An element that sticks out by any amount fails; one that exactly touches the edge passes.
bool LevelBot::onScreen(const std::string& path) const {
    GameObject* o = find(path);
    RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
    if (!r || !o->activeInHierarchy()) return false;
    const UiRect rect = UiLayout::rectOf(*r);
    return rect.min.x >= 0.0f && rect.max.x <= Canvas::kReferenceWidth && rect.min.y >= 0.0f &&
           rect.max.y <= Canvas::kReferenceHeight;
}

bool LevelBot::interactable(const std::string& path) const {
    GameObject* o = find(path);
    const Button* b = o ? o->getComponent<Button>() : nullptr;
    return b && b->interactable && b->enabled() && o->activeInHierarchy();
}

// Ten evenly spaced moves follow the press: with the default 0.5 s they are 0.05 s apart, and the
// fifth is halfway. Coordinates are rounded to whole pixels when recorded. The call steps the game
// for the whole gesture.
void LevelBot::swipe(glm::vec2 a, glm::vec2 b, double seconds) {
    ++taps_;
    auto pointer = [&](const char* phase, glm::vec2 p) {
        record({{"pointer", phase}, {"x", std::round(p.x)}, {"y", std::round(p.y)}});
    };
    pointer("down", a);
    constexpr int kMoves = 10;
    for (int i = 1; i <= kMoves; ++i) {
        wait(seconds / kMoves);
        pointer("move", a + (b - a) * (static_cast<float>(i) / kMoves));
    }
    // The last move is already at `b`; this frame keeps the lift from sharing its time.
    wait(frameSeconds_);
    pointer("up", b);
    wait(frameSeconds_);
}

glm::vec2 LevelBot::screenCentre(const std::string& path) const {
    GameObject* o = find(path);
    RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
    if (!r) return glm::vec2(NAN);
    return UiLayout::canvasToScreen(UiLayout::rectOf(*r).centre());
}

// The active scene wins when both scenes have an object at the same path.
GameObject* LevelBot::find(const std::string& path) const {
    auto& rt = const_cast<TestRuntime&>(t_).runtime();
    if (GameObject* o = rt.activeScene().findPath(path)) return o;
    return rt.persistentScene().findPath(path);
}

bool LevelBot::shown(const std::string& path) const {
    GameObject* o = find(path);
    return o && o->activeInHierarchy();
}

glm::vec3 LevelBot::position(const std::string& path) const {
    GameObject* o = find(path);
    return o ? o->transform().position() : glm::vec3(NAN);
}

glm::vec3 LevelBot::forward(const std::string& path) const {
    GameObject* o = find(path);
    return o ? o->transform().forward() : glm::vec3(NAN);
}

std::string LevelBot::text(const std::string& path) const {
    GameObject* o = find(path);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

bool LevelBot::logged(const std::string& line) const {
    return logCount(line) > 0;
}

int LevelBot::logCount(const std::string& line) const {
    return const_cast<TestRuntime&>(t_).log().count(line);
}

// The order within a turn matters: log lines get the time of the frame that wrote them, `done`
// sees that frame's result, and whatever `each` queues is flushed before the next frame so that it
// acts there.
bool LevelBot::runUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each) {
    const double until = now() + seconds;
    while (now() < until) {
        stampLog();
        if (done()) return true;
        if (each) each();
        flush();
        t_.runtime().advanceFrames(1, frameSeconds_);
    }
    // The last frame has not been judged yet, so its log lines are stamped and `done` is asked
    // once more. With `seconds` at zero this is the one check, and no frame is stepped.
    stampLog();
    return done();
}

void LevelBot::wait(double seconds) {
    runUntil([] { return false; }, seconds);
}

double LevelBot::now() const {
    return const_cast<TestRuntime&>(t_).time().time();
}

bool LevelBot::driveTo(const std::string& path, glm::vec2 target, float radius, double seconds, float throttle) {
    return driveTo(path, target, radius, seconds, throttle, {});
}

bool LevelBot::driveTo(const std::string& path, glm::vec2 target, float radius, double seconds, float throttle,
                       const std::function<bool()>& until) {
    // A missing object has a NaN position and ends the drive with true, as does `until`. A caller
    // that needs to know whether the point was reached has to check the position itself.
    const bool reached = runUntil(
        [&] {
            const glm::vec3 p = position(path);
            return std::isnan(p.x) || glm::length(glm::vec2(p.x, p.z) - target) < radius || (until && until());
        },
        seconds,
        [&] {
            const glm::vec3 p = position(path);
            // Half throttle starts at three radii: with a radius of 2 the machine slows 6 units
            // before the target.
            const bool near = glm::length(target - glm::vec2(p.x, p.z)) < radius * 3.0f;
            steerTowards(path, target, near ? throttle * 0.5f : throttle);
        });
    stopDriving();
    return reached;
}

// Here the radius only sets where the throttle halves, 9 units out by default. Reaching the target
// does not end the drive, so the machine keeps steering at it until `until` holds or the time is
// up.
bool LevelBot::driveUntil(const std::string& path, glm::vec2 target, const std::function<bool()>& until,
                          double seconds, float radius, float throttle) {
    const bool reached = runUntil(until, seconds, [&] {
        const glm::vec3 p = position(path);
        const bool near = glm::length(target - glm::vec2(p.x, p.z)) < radius * 3.0f;
        steerTowards(path, target, near ? throttle * 0.5f : throttle);
    });
    stopDriving();
    return reached;
}

void LevelBot::steerTowards(const std::string& path, glm::vec2 target, float throttle) {
    const glm::vec3 p = position(path);
    const glm::vec3 f = forward(path);
    // Without a pose the axes keep their last values.
    if (std::isnan(p.x)) return;
    const glm::vec2 to = target - glm::vec2(p.x, p.z);
    // Signed angle from the heading to the target, positive to the right (+X of a +Z heading).
    const float turn = std::atan2(f.z * to.x - f.x * to.y, f.x * to.x + f.z * to.y);
    // Full lock comes at half a radian, about 29 degrees, and holds for any larger angle.
    const float steer = std::clamp(turn * 2.0f, -1.0f, 1.0f);
    // Quarter steps keep small changes of angle from recording a new event in every frame: an
    // angle of 0.2 gives 0.4, which is sent as 0.5.
    axis("Horizontal", std::round(steer * 4.0f) / 4.0f);
    axis("Vertical", throttle);
}

bool LevelBot::reverseUntil(const std::function<bool()>& done, double seconds) {
    const bool reached = runUntil(done, seconds, [&] {
        axis("Horizontal", 0.0f);
        axis("Vertical", -1.0f);
    });
    stopDriving();
    return reached;
}

// Only queues the zeros. The machine still has its old axes until the next frame is stepped.
void LevelBot::stopDriving() {
    axis("Horizontal", 0.0f);
    axis("Vertical", 0.0f);
}

bool LevelBot::completed(double seconds) {
    if (!runUntil([&] { return shown("Canvas/LevelComplete"); }, seconds)) return false;
    // Leftover controls fail the test but do not change the result, which speaks only for the log
    // line and the unlock.
    EXPECT_EQ(controlsOutside("Canvas/LevelComplete"), std::vector<std::string>{})
        << "machine controls left under the completion panel";
    // Completion unlocks at most level 10; from there the more-levels button opens the bonus levels at once.
    const int unlocked = level_ >= 10 ? 13 : level_ + 1;
    // Level 4 must leave 5 unlocked and level 9 must leave 10, while level 10 and the bonus levels
    // must leave 13. A second "levelcomplete" line also gives false.
    return logCount("levelcomplete") == 1 && Preferences::Instance()->LevelUnlock() == unlocked;
}

std::vector<std::string> LevelBot::controlsOutside(const std::string& panel) const {
    return test::touchControlsOutside(const_cast<TestRuntime&>(t_).runtime(), panel);
}

// An object that is not found still gets its line, with NaN coordinates.
std::string LevelBot::trace(const std::vector<std::string>& paths) const {
    std::ostringstream out;
    for (const auto& l : const_cast<TestRuntime&>(t_).log().captured()) out << l << '\n';
    out << "time " << fixed(static_cast<float>(now())) << '\n';
    for (const auto& p : paths) {
        const glm::vec3 v = position(p);
        out << p << ' ' << fixed(v.x) << ' ' << fixed(v.y) << ' ' << fixed(v.z) << '\n';
    }
    return out.str();
}

} // namespace dig::test

namespace dig::test {

// The event is dated one frame ahead, at the time of the frame that will play it. It is copied
// into the queue before being moved into the lasting record; the other order would queue an
// emptied value.
void LevelBot::record(nlohmann::json event) {
    event["at"] = now() + frameSeconds_;
    pending_.push_back(event);
    done_.push_back(std::move(event));
}

void LevelBot::flush() {
    if (pending_.empty()) return;
    t_.runtime().service<InputScript>().loadJson({{"events", std::move(pending_)}}, "bot");
    // The move leaves the queue without a dependable value, so it is made an empty array again.
    pending_ = nlohmann::json::array();
}

void LevelBot::writeScriptIfAsked(double offset) const {
    // DIGSITE_BOT_SCRIPT=file writes what the bot did as an input script of the executable.
    const char* out = std::getenv("DIGSITE_BOT_SCRIPT");
    if (!out) return;
    std::ofstream(out) << appScript(offset).dump(1);
    // What the executable should log with that script, to check that it plays the same.
    std::ofstream log(std::string(out) + ".log");
    // A line stamped at 2.0 is written as 6.500 with an offset of 4.5, the same shift the script's
    // events get, so the two files stay in step.
    for (const auto& [at, line] : timedLog_) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f ", at + offset);
        log << stamp << line << '\n';
    }
}

nlohmann::json LevelBot::appScript(double offset) const {
    nlohmann::json events = nlohmann::json::array();
    auto store = [&](std::string_view key, int value) {
        events.push_back({{"at", 0.0}, {"store", {{"key", std::string(key)}, {"value", value}}}});
    };
    store(kAgreedKey, 1);
    store(kTutorialKey, 1);
    store("levelUnlock", level_);
    nlohmann::json played = script(offset);
    // The stored values stand at time 0, unshifted and ahead of everything played, so that they
    // are in place before the first tap.
    for (auto& e : played["events"]) events.push_back(std::move(e));
    return {{"events", std::move(events)}};
}

void LevelBot::stampLog() {
    const auto& lines = t_.log().captured();
    // Timed and skipped lines together are the lines already seen: after 5 timed and 2 skipped,
    // the scan goes on at index 7. Leaving out the skipped count would stamp some lines twice.
    for (size_t i = timedLog_.size() + skippedLines_; i < lines.size(); ++i) {
        // The bot's own remarks are not the game's.
        if (lines[i].starts_with("bot: ")) {
            ++skippedLines_;
            continue;
        }
        timedLog_.emplace_back(now(), lines[i]);
    }
}

nlohmann::json LevelBot::script(double offset) const {
    nlohmann::json events = nlohmann::json::array();
    // Each event is copied, so done_ keeps its exact times and script() can be called again with
    // another offset. Rounding goes down because 4.51667 rounded to 4.517 would fall after its
    // frame, while 4.516 still lies between it and the one before.
    for (nlohmann::json e : done_) {
        // Down to the millisecond: frames fall every 1/60 s, so the event still comes in its own frame.
        e["at"] = std::floor((e["at"].get<double>() + offset) * 1000.0) / 1000.0;
        events.push_back(std::move(e));
    }
    return {{"events", std::move(events)}};
}

} // namespace dig::test
