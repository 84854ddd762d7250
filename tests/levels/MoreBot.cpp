// The way into the bonus levels 11 to 13 as a child finds it: free play from the main menu, the completion
// panel's golden button, the panel of bonus cards, and afterwards the level selection.
#include <cstdio>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/Collecting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"

namespace dig::test {
namespace {

const std::string kRow = "Canvas/LevelPanel/Row/Level";

// Each flag stands for one step of the way and starts false, so a run that stops early leaves the
// later steps failed and the trace empty.
struct MoreRun {
    bool lockedBefore = false, freePlay = false, offered = false, panel = false, thirteen = false;
    bool openAfter = false, twelve = false;
    int unlocked = 0;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

// Leaves out the button's `interactable` flag, which LevelBot::interactable() does ask for,
// because cards beside the middle take no taps even when unlocked. A missing card counts as not
// pressable.
bool pressable(LevelBot& bot, int level) {
    GameObject* card = bot.find(kRow + std::to_string(level));
    const Button* button = card ? card->getComponent<Button>() : nullptr;
    return button && button->enabled() && !bot.shown(kRow + std::to_string(level) + "/lock");
}

// Without the first wait, going from level 11 to 13 would find "Gameplay" active at once and judge
// the old level. From the main menu that wait is over immediately. The log keeps earlier lines, so
// the last check proves something only for a level not yet entered in this run.
bool inLevel(LevelBot& bot, int level) {
    SceneManager& scenes = bot.runtime().runtime().scenes();
    // From a level the way goes out through the loading screen first.
    return bot.runUntil([&] { return scenes.activeName() != "Gameplay"; }, 5.0) &&
           bot.runUntil([&] { return scenes.activeName() == "Gameplay"; }, 20.0) &&
           bot.seenThroughFade("Canvas/MissionPanel/Card/CloseButton") &&
           bot.logged("level " + std::to_string(level));
}

MoreRun playTheWayIn() {
    MoreRun r;
    LevelBot bot(10); // level 10 reached, not yet done
    SceneManager& scenes = bot.runtime().runtime().scenes();
    scenes.switchNow(scenes.indexOf("MainMenu"));
    bot.wait(0.5);
    bot.tap("Canvas/MainPanel/PlayButton");
    bot.wait(0.5);
    r.lockedBefore = pressable(bot, 10) && !pressable(bot, 11) && !pressable(bot, 12) && !pressable(bot, 13);
    bot.tap("Canvas/LevelPanel/BackButton");
    bot.wait(0.5);
    // Free play is open to everyone: it is level 11.
    bot.tap("Canvas/MainPanel/FreePlayButton");
    // Everything after this needs level 11 to be running, so the run ends here if it is not.
    if (!(r.freePlay = inLevel(bot, 11))) return r;
    bot.wait(0.5);
    bot.tap("Canvas/MissionPanel/Card/CloseButton");
    const double started = bot.now();
    // Whether the boxes were all collected is not asked here; the completion panel below decides.
    collectBoxes(bot, 240.0);
    if (!bot.runUntil([&] { return bot.shown("Canvas/LevelComplete"); }, 10.0)) return r;
    bot.wait(0.5);
    // Both halves count: the golden button has to be there and Next has to be gone.
    r.offered = bot.shown("Canvas/LevelComplete/Card/MoreLevels") &&
                !bot.shown("Canvas/LevelComplete/Card/NextButton");
    bot.tap("Canvas/LevelComplete/Card/MoreLevels");
    bot.wait(0.5);
    r.panel = bot.shown("Canvas/MoreLevelsPanel/Card/Level11") &&
              bot.shown("Canvas/MoreLevelsPanel/Card/Level12") &&
              bot.shown("Canvas/MoreLevelsPanel/Card/Level13");
    bot.tap("Canvas/MoreLevelsPanel/Card/Level13");
    r.thirteen = inLevel(bot, 13);
    // Read once level 13 has been tried, so it shows what finishing level 11 left in the store.
    r.unlocked = Preferences::Instance()->LevelUnlock();
    // Out through the pause panel to the main menu; the level selection now offers every bonus card.
    bot.wait(0.5);
    bot.tap("Canvas/MissionPanel/Card/CloseButton");
    bot.wait(1.0);
    bot.tap("Canvas/GamePlay/PauseButton");
    bot.wait(0.5);
    bot.tap("Canvas/Pause/Card/MenuButton");
    if (!bot.runUntil([&] { return scenes.activeName() == "MainMenu"; }, 5.0)) return r;
    bot.wait(0.5);
    bot.tap("Canvas/MainPanel/PlayButton");
    bot.wait(0.5);
    r.openAfter = pressable(bot, 11) && pressable(bot, 12) && pressable(bot, 13);
    // The card is tapped first, and inLevel() is asked only if the row could be slid to it.
    r.twelve = bot.tapLevelCard(12) && inLevel(bot, 12);
    r.seconds = bot.now() - started;
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    // Reached only by a run that was not cut short. Each such run writes the same file again, so
    // the last one stays.
    bot.writeScriptIfAsked();
    // The crane belongs to level 12, so its position is a number only while that level is loaded;
    // otherwise the trace shows NaN.
    r.trace = bot.trace({"Levels/Level12/Site/TowerCrane"});
    return r;
}

// The checks do not stop at a failure, so all of them are reported; the earliest failed step is
// the one to look at, as later ones depend on it.
TEST(More, AChildGoesOnFromTheCompletionPanelIntoTheBonusLevels) {
    const MoreRun r = playTheWayIn();
    EXPECT_TRUE(r.lockedBefore) << "before, the level selection stops at level 10";
    EXPECT_TRUE(r.freePlay) << "the main menu's free play is level 11";
    EXPECT_TRUE(r.offered) << "its completion panel shows the golden more-levels button instead of Next";
    EXPECT_TRUE(r.panel) << "which opens the three bonus cards";
    EXPECT_TRUE(r.thirteen) << "the card starts level 13";
    EXPECT_EQ(r.unlocked, 13) << "the bonus levels stay open";
    EXPECT_TRUE(r.openAfter) << "the level selection offers 11, 12 and 13";
    EXPECT_TRUE(r.twelve) << "and its card 12 starts level 12\n" << r.trace;
    std::printf("more levels: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
}

TEST(More, TwoRunsPlayTheSame) {
    // Each call makes its own LevelBot with a fresh runtime. The traces hold the log, the end time
    // and the crane's position, so a difference in any of these fails the test.
    EXPECT_EQ(playTheWayIn().trace, playTheWayIn().trace);
}

} // namespace
} // namespace dig::test
