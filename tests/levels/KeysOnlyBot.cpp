// A desktop player without a mouse: the level opened from the main menu, played and finished with key
// events only, through the same input script path as the window's keys.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "levels/LevelBot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/CraneStick.h"
#include "platform/input/HoldButton.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyboardButton.h"
#include "platform/input/KeyboardMap.h"
#include "platform/input/TwoAxisStick.h"
#include "platform/ui/Button.h"

namespace dig::test {
namespace {

constexpr float kMiddle = 640.0f; // the level row's middle, reference pixels

// Main menu → Return on Play → the arrow keys slide the row to the level's card → Return on it → the
// loading screen → the gameplay scene; then Return closes the story (if any) and the briefing.
bool openWithKeys(LevelBot& bot) {
    SceneManager& scenes = bot.runtime().runtime().scenes();
    scenes.switchNow(scenes.indexOf("MainMenu"));
    bot.wait(0.5);
    bot.tapKey("Return");
    bot.wait(0.5);
    const std::string card = "Canvas/LevelPanel/Row/Level" + std::to_string(bot.level());
    if (!bot.shown(card)) return false;
    for (int n = 0; n < 16 && !(bot.onScreen(card) && bot.interactable(card)); ++n) {
        bot.tapKey(bot.screenCentre(card).x > kMiddle ? "Right" : "Left");
        bot.wait(0.6);
    }
    bot.tapKey("Return");
    if (!bot.runUntil([&] { return scenes.activeName() == "Gameplay"; }, 20.0)) return false;
    const std::string story = "Levels/Level" + std::to_string(bot.level()) + "/Conversation/Panel/Card/CloseButton";
    if (bot.find(story) && bot.seenThroughFade(story)) {
        bot.wait(1.0);
        bot.tapKey("Return");
    }
    if (!bot.seenThroughFade("Canvas/MissionPanel/Card/CloseButton")) return false;
    bot.wait(0.5);
    bot.tapKey("Return");
    return bot.runUntil([&] { return !bot.shown("Canvas/MissionPanel"); }, 2.0);
}

// Holds `key` until `done` holds or `seconds` pass, then lets go.
bool holdKeyUntil(LevelBot& bot, const std::string& key, const std::function<bool()>& done, double seconds) {
    bot.key(key, true);
    const bool ok = bot.runUntil(done, seconds);
    bot.key(key, false);
    bot.wait(1.0 / 60.0);
    return ok;
}

// One frame of driving `path` towards `target` (x, z) the way fingers on keys do it: the throttle key held,
// a steering key while the heading is off by more than a little. `held` is the steering key held now.
void steerWithKeys(LevelBot& bot, const std::string& path, glm::vec2 target, std::string& held) {
    const glm::vec3 p = bot.position(path);
    const glm::vec3 f = bot.forward(path);
    const glm::vec2 to = target - glm::vec2(p.x, p.z);
    const float turn = std::atan2(f.z * to.x - f.x * to.y, f.x * to.x + f.z * to.y);
    const std::string want = turn > 0.12f ? "D" : turn < -0.12f ? "A" : "";
    if (want == held) return;
    if (!held.empty()) bot.key(held, false);
    if (!want.empty()) bot.key(want, true);
    held = want;
}

// Drives `path` towards `target` with W and the steering keys until `done` holds or `seconds` pass; W is
// held for `share` of the frames, as a player taps it to go slowly. Lets every key go at the end.
bool driveWithKeys(LevelBot& bot, const std::string& path, glm::vec2 target, float share,
                   const std::function<bool()>& done, double seconds) {
    std::string steering;
    bool throttle = false;
    int frame = 0;
    const bool ok = bot.runUntil(done, seconds, [&] {
        steerWithKeys(bot, path, target, steering);
        const bool want = static_cast<float>(frame++ % 10) < share * 10.0f;
        if (want != throttle) bot.key("W", want);
        throttle = want;
    });
    if (throttle) bot.key("W", false);
    if (!steering.empty()) bot.key(steering, false);
    bot.wait(1.0 / 60.0);
    return ok;
}

// Degrees of the digger's swing body heading from +Z, positive to the right.
float heading(const LevelBot& bot, const std::string& body) {
    const glm::vec3 f = bot.forward(body);
    return std::atan2(f.x, f.z) * 57.29578f;
}

struct KeysRun {
    bool opened = false, pausedAndBack = false, briefingAgain = false, resetDone = false, mixerCalled = false,
         pumpStart = false, boomOut = false, diggerStill = false, complete = false, nextLoads = false;
    int formsFilled = 0;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

// Level 7 hands over the most different controls: the grapple's arm keys, the mixer's drive keys, the
// pump's start button and its turn buttons, whose keys J and L also name the parked digger's swing.
KeysRun playLevelSevenWithKeys() {
    KeysRun r;
    LevelBot bot(7);
    const std::string site = "Levels/Level7/Site/";
    const std::string body = site + "Excavator/Body";
    const std::string tool = body + "/BoomMount/Boom/Arm/Grapple/Tool";
    const std::string mixer = site + "Mixer";
    r.opened = openWithKeys(bot);
    if (!r.opened) return r;
    const double started = bot.now();

    // Escape pauses and goes on; H brings the briefing back and Return closes it; R in the pause panel puts
    // the machine back at its start.
    bot.tapKey("Escape");
    const bool paused = bot.runUntil([&] { return bot.shown("Canvas/Pause"); }, 1.0);
    bot.wait(0.5);
    bot.tapKey("Escape");
    r.pausedAndBack = paused && bot.runUntil([&] { return !bot.shown("Canvas/Pause"); }, 1.0);
    bot.tapKey("H");
    const bool briefing = bot.runUntil([&] { return bot.shown("Canvas/MissionPanel"); }, 2.0);
    bot.wait(0.5);
    bot.tapKey("Return");
    r.briefingAgain = briefing && bot.runUntil([&] { return !bot.shown("Canvas/MissionPanel"); }, 2.0);
    bot.tapKey("Escape");
    bot.runUntil([&] { return bot.shown("Canvas/Pause"); }, 1.0);
    bot.wait(0.5);
    bot.tapKey("R");
    r.resetDone = bot.runUntil([&] { return bot.logged("reset Excavator") && !bot.shown("Canvas/Pause"); }, 1.0);

    // The grapple down with K, one sweep left with J over the branches and back right with L over the log
    // to its stack: the mixer is called.
    holdKeyUntil(bot, "K", [&] { return bot.position(tool).y < 0.7f; }, 3.0);
    holdKeyUntil(bot, "J", [&] { return heading(bot, body) < -88.0f; }, 5.0);
    r.mixerCalled = holdKeyUntil(bot, "L", [&] { return bot.shown(site + "MixerWay"); }, 6.0);

    // The mixer along its arrows to the pump with the arrow keys' letters.
    std::string steering;
    bot.key("W", true);
    bot.runUntil([&] { return bot.position(mixer).x >= 8.0f; }, 25.0,
                 [&] { steerWithKeys(bot, mixer, {12.0f, 9.0f}, steering); });
    bot.key("W", false);
    if (!steering.empty()) bot.key(steering, false);
    r.pumpStart = bot.runUntil([&] { return bot.shown(site + "UI/PumpStart/Start"); }, 25.0);
    bot.tapKey("Space");
    r.boomOut = bot.runUntil([&] { return bot.shown(site + "UI/PumpControls/TurnRight"); }, 30.0);
    bot.wait(2.5); // the pour reaches the ground

    // L turns the boom one way until a second form is full, J the other way for the third; the parked
    // digger must not swing with them.
    auto forms = [&] {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += bot.shown(site + "Forms/Place" + std::to_string(i) + "/Concrete") ? 1 : 0;
        return n;
    };
    const float diggerHeading = heading(bot, body);
    holdKeyUntil(bot, "L", [&] { return forms() >= 2 || bot.logged("levelcomplete"); }, 12.0);
    holdKeyUntil(bot, "J", [&] { return forms() >= 3 || bot.logged("levelcomplete"); }, 20.0);
    r.diggerStill = std::abs(heading(bot, body) - diggerHeading) < 0.5f;
    r.formsFilled = forms();
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - started;
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    // Return on the completion panel's Next goes on to level 8 through the loading screen.
    bot.wait(0.5);
    bot.tapKey("Return");
    SceneManager& scenes = bot.runtime().runtime().scenes();
    r.nextLoads = bot.runUntil([&] { return scenes.activeName() == "LoadingScene"; }, 3.0);
    bot.writeScriptIfAsked();
    r.trace = bot.trace({site + "Excavator", mixer});
    return r;
}

TEST(KeysOnly, LevelSevenFromTheMainMenuToTheNextLevelWithKeysAlone) {
    const KeysRun r = playLevelSevenWithKeys();
    ASSERT_TRUE(r.opened) << "Return on Play, the arrow keys along the row, Return on the card and on the briefing";
    EXPECT_TRUE(r.pausedAndBack) << "Escape opens the pause panel and closes it again";
    EXPECT_TRUE(r.briefingAgain) << "H shows the briefing again, Return closes it";
    EXPECT_TRUE(r.resetDone) << "R in the pause panel puts the machine back at its start and goes on";
    EXPECT_TRUE(r.mixerCalled) << "the arm keys work the grapple";
    EXPECT_TRUE(r.pumpStart) << "the drive keys bring the mixer to the pump";
    EXPECT_TRUE(r.boomOut) << "Space starts the pump";
    EXPECT_EQ(r.formsFilled, 3) << "L and J turn the pump's boom over the three forms";
    EXPECT_TRUE(r.diggerStill) << "the keys that turn the pump leave the parked digger alone";
    EXPECT_TRUE(r.complete) << "the level completes once and unlocks level 8\n" << r.trace;
    EXPECT_TRUE(r.nextLoads) << "Return on Next loads the next level";
    std::printf("level 7 with keys: %.1f game s, %d key taps, %d keys held\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

// Level 6 hands over from the bulldozer (its scoop and tip keys) to the dump truck.
TEST(KeysOnly, LevelSixWithKeysAlone) {
    LevelBot bot(6);
    const std::string site = "Levels/Level6/Site/";
    const std::string dozer = site + "Bulldozer", truck = site + "DumpTruck";
    const std::string bucket = dozer + "/Body/LiftArm/Bucket";
    const std::string scoop = site + "UI/DozerControls/Scoop", tip = site + "UI/DozerControls/Tip";
    ASSERT_TRUE(openWithKeys(bot));
    const double started = bot.now();
    // Three buckets of rubble into the truck: forward until the scoop button comes, E, on to the truck, Q,
    // back up with S.
    for (int load = 0; load < 3; ++load) {
        EXPECT_TRUE(driveWithKeys(bot, dozer, {6.0f, 30.0f}, 0.6f, [&] { return bot.shown(scoop); }, 10.0)) << load;
        bot.tapKey("E");
        EXPECT_TRUE(bot.runUntil([&] { return bot.shown(tip); }, 6.0)) << "E scoops, load " << load;
        driveWithKeys(bot, dozer, {6.0f, 30.0f}, 0.8f, [&] { return bot.position(dozer).z >= 14.3f; }, 12.0);
        bot.wait(0.3);
        bot.tapKey("Q");
        const glm::vec3 rest = bot.forward(bucket);
        EXPECT_TRUE(bot.runUntil([&] { return glm::dot(rest, bot.forward(bucket)) < 0.52f; }, 4.0))
            << "Q tips, load " << load;
        bot.wait(0.2);
        if (load < 2) holdKeyUntil(bot, "S", [&] { return bot.position(dozer).z <= 1.5f; }, 12.0);
    }
    ASSERT_TRUE(bot.runUntil([&] { return bot.shown(site + "TruckCam"); }, 6.0)) << "the truck takes over";
    for (int go = 0; go < 4 && !bot.logged("Trigger entered with: Well"); ++go) {
        if (driveWithKeys(bot, truck, {-7.0f, 18.0f}, 1.0f, [&] {
                const glm::vec3 p = bot.position(truck);
                return glm::length(glm::vec2(p.x, p.z) - glm::vec2(-7.0f, 18.0f)) < 1.0f;
            }, 14.0))
            break;
        holdKeyUntil(bot, "S", [&] { return bot.position(truck).x > 4.0f; }, 3.0);
    }
    EXPECT_TRUE(bot.completed(40.0)) << "the well or the wall completes the level once and unlocks level 7";
    bot.writeScriptIfAsked();
    std::printf("level 6 with keys: %.1f game s, %d key taps, %d keys held\n", bot.now() - started, bot.taps(),
                bot.pushes());
}

// Level 2: the truck driven up the street with the drive keys; at the parking spot the picture opens and
// each Return drags the next piece onto its place.
TEST(KeysOnly, LevelTwoWithKeysAlone) {
    LevelBot bot(2);
    const std::string truck = "Levels/Level2/Site/Truck";
    const std::string pieces = "Levels/Level2/Site/UI/PicturePanel/Pieces/";
    ASSERT_TRUE(openWithKeys(bot));
    const double started = bot.now();
    driveWithKeys(bot, truck, {2.0f, 50.0f}, 0.8f, [&] { return bot.position(truck).z > 47.0f; }, 40.0);
    ASSERT_TRUE(driveWithKeys(bot, truck, {2.0f, 88.0f}, 0.5f, [&] { return bot.logged("reached"); }, 40.0))
        << "the truck parks on the blinking spot";
    ASSERT_TRUE(bot.runUntil([&] { return bot.shown(pieces + "Body"); }, 3.0)) << "parking opens the picture";
    bot.wait(1.0);
    int placed = 0;
    for (const char* piece : {"Body", "Cab", "WheelBack", "WheelFront"}) {
        bot.tapKey("Return");
        bot.wait(2.5);
        if (!bot.shown(pieces + piece)) ++placed;
    }
    EXPECT_EQ(placed, 4) << "each Return puts the next piece on its place";
    EXPECT_TRUE(bot.completed(10.0)) << "the last piece completes the level once and unlocks level 3";
    std::printf("level 2 with keys: %.1f game s, %d key taps, %d keys held\n", bot.now() - started, bot.taps(),
                bot.pushes());
}

// Level 3: the crane truck driven with the drive keys into the old wall until it is down; its turn key J
// swings the magnet into the power pole, which ends the run.
TEST(KeysOnly, LevelThreeWithKeysAlone) {
    {
        LevelBot bot(3);
        const std::string crane = "Levels/Level3/Site/MobileCrane";
        ASSERT_TRUE(openWithKeys(bot));
        const double started = bot.now();
        // The wall falls a piece a hit: aim along it, as a child would, until it is down.
        const float lanes[] = {0.0f, -2.5f, 2.5f, -4.0f, 4.0f};
        for (int hit = 0; hit < 12 && !bot.logged("levelcomplete"); ++hit) {
            const glm::vec2 aim{lanes[hit % 5], 16.0f};
            driveWithKeys(bot, crane, aim, 1.0f, [&] {
                const glm::vec3 p = bot.position(crane);
                return glm::length(glm::vec2(p.x, p.z) - aim) < 1.0f || bot.logged("levelcomplete");
            }, 12.0);
            holdKeyUntil(bot, "S", [&] { return bot.position(crane).z < 4.0f || bot.logged("levelcomplete"); }, 8.0);
        }
        EXPECT_TRUE(bot.completed(10.0)) << "the loose chunks reach 100% and complete the level once";
        std::printf("level 3 with keys: %.1f game s, %d key taps, %d keys held\n", bot.now() - started, bot.taps(),
                    bot.pushes());
    }
    LevelBot bot(3);
    ASSERT_TRUE(openWithKeys(bot));
    EXPECT_TRUE(holdKeyUntil(bot, "J", [&] { return bot.shown("Canvas/GameOver"); }, 20.0)) << "J turns the crane";
    bot.wait(1.0);
    EXPECT_FALSE(bot.logged("levelcomplete"));
    // Return on the game-over panel plays the level again.
    bot.tapKey("Return");
    SceneManager& scenes = bot.runtime().runtime().scenes();
    EXPECT_TRUE(bot.runUntil([&] { return scenes.activeName() == "LoadingScene" || !bot.shown("Canvas/GameOver"); }, 3.0));
}

// Every button and control of the gameplay scene (the levels' own included) and every button of the main
// menu that a child needs on the way to a level answers to a key; the keys that tap buttons move no machine.
TEST(KeysOnly, EveryButtonAndControlHasAKey) {
    LevelBot bot(1);
    Runtime& rt = bot.runtime().runtime();
    const auto bindings = KeyboardMap::defaults();
    auto keyed = [&](const std::string& axis, bool bothWays) {
        bool up = false, down = false;
        for (const auto& b : bindings)
            if (b.axis == axis) {
                up = up || !b.positiveKey.empty();
                down = down || !b.negativeKey.empty();
            }
        return bothWays ? up && down : up || down;
    };
    // The buttons for grown-ups (outside pages behind the gate, leaving the game) need no key.
    auto forGrownUps = [](const std::string& path) {
        for (const char* p : {"Gate/", "MainPanel/RateButton", "MainPanel/MoreFunButton", "MainPanel/PrivacyButton",
                              "MainPanel/ExitButton", "ExitPanel/Card/YesButton"})
            if (path.find(p) != std::string::npos) return true;
        return false;
    };
    for (const char* scene : {"Gameplay", "MainMenu"}) {
        rt.scenes().switchNow(rt.scenes().indexOf(scene));
        bot.wait(0.1);
        std::set<std::string> tapKeys, machineKeys;
        int buttons = 0, controls = 0;
        for (const Component* c : rt.allComponents()) {
            if (c->removed()) continue;
            const std::string path = std::string(scene) + ": " + c->object().path();
            if (dynamic_cast<const Button*>(c)) {
                if (forGrownUps(path)) continue;
                ++buttons;
                const auto* k = c->object().getComponent<KeyboardButton>();
                EXPECT_TRUE(k && !k->key.empty()) << path << ": a button without a key";
                if (k) tapKeys.insert(k->key);
            } else if (const auto* h = dynamic_cast<const HoldButton*>(c)) {
                ++controls;
                EXPECT_TRUE(!h->key.empty() || (!h->axis.empty() && keyed(h->axis, false)))
                    << path << ": a hold button without a key";
                machineKeys.insert(h->key);
            } else if (const auto* j = dynamic_cast<const Joystick*>(c)) {
                ++controls;
                EXPECT_TRUE(keyed(j->horizontalAxis, true) && keyed(j->verticalAxis, true)) << path;
            } else if (const auto* s = dynamic_cast<const TwoAxisStick*>(c)) {
                ++controls;
                for (const std::string& a : {s->horizontalAxis, s->verticalAxis})
                    EXPECT_TRUE(a.empty() || keyed(a, true)) << path << ": " << a << " has no keys";
            } else if (const auto* k = dynamic_cast<const CraneStick*>(c)) {
                ++controls;
                for (const std::string& a : {k->horizontalAxis, k->verticalAxis})
                    EXPECT_TRUE(a.empty() || keyed(a, true)) << path << ": " << a << " has no keys";
            }
        }
        EXPECT_GT(buttons, 10) << scene;
        if (std::string(scene) != "Gameplay") continue;
        EXPECT_GT(controls, 30) << "every level's controls are in the gameplay scene";
        for (const auto& b : bindings) {
            machineKeys.insert(b.positiveKey);
            machineKeys.insert(b.negativeKey);
        }
        for (const std::string& k : tapKeys) EXPECT_FALSE(machineKeys.count(k)) << k << " taps a button and works a machine";
    }
}

} // namespace
} // namespace dig::test
