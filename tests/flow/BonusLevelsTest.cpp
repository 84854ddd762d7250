/*
 * Checks how showing the more-levels button unlocks levels 11 to 13, and how its panel starts one
 * of them. Progress is kept in the shared Preferences instance, so each case stores its own level
 * and unlock values before it builds the button, then reads the result back from there.
 */
#include <gtest/gtest.h>

#include "flow/BonusLevels.h"
#include "flow/FlowScenes.h"
#include "platform/audio/AudioSource.h"

namespace dig {
namespace {

using test::TestRuntime;

// The more-levels button, switched off as the completion panel carries it, with its panel of bonus cards.
struct MoreButton {
    TestRuntime& t;
    GameObject& button;
    GameObject& panel;
    BonusLevels* bonus = nullptr;
    explicit MoreButton(TestRuntime& rt)
        : t(rt), button(rt.make("MoreLevels")), panel(rt.make("MoreLevelsPanel")) {
        // Switched off before the component is added, so that the later setActive(true) is the
        // first time the button shows.
        button.setActive(false);
        panel.setActive(false);
        bonus = &button.addComponent<BonusLevels>();
        bonus->panel = &panel;
        bonus->buttonClick = "click";
        bonus->audioSource = &button.addComponent<AudioSource>();
    }
};

// Showing the button is what opens the bonus levels: it only shows on the completion panel from level 10 on.
TEST(BonusLevels, ShowingTheButtonAfterLevelTenOrLaterOpensElevenToThirteenOnce) {
    struct Case {
        int level, unlockBefore, unlockAfter;
        bool logged;
    };
    // Level 11 with only level 1 unlocked still goes to 13, so the current level decides, not the
    // earlier unlock. With 13 already unlocked nothing is opened or logged again.
    for (const Case c :
         {Case{10, 10, 13, true}, Case{11, 1, 13, true}, Case{13, 13, 13, false}, Case{9, 9, 9, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TestRuntime t;
        test::storeProgress(c.level, c.unlockBefore);
        MoreButton m(t);
        t.frames(1);
        EXPECT_EQ(Preferences::Instance()->LevelUnlock(), c.unlockBefore) << "nothing while it is hidden";
        m.button.setActive(true);
        // No frame runs in between, so the unlock has to happen within setActive itself.
        EXPECT_EQ(Preferences::Instance()->LevelUnlock(), c.unlockAfter);
        EXPECT_EQ(t.log().contains("bonus levels open: 11 to 13"), c.logged);
        EXPECT_EQ(BonusLevels::opened(), c.unlockAfter > 10);
    }
}

TEST(BonusLevels, ItsPanelOpensAndClosesAndACardStartsItsLevelThroughTheLoadingScreen) {
    TestRuntime t;
    test::useScenes(t, {{"LoadingScene", test::emptyScene("LoadingScene")}});
    test::storeProgress(10, 10);
    MoreButton m(t);
    m.button.setActive(true);
    t.frames(1);
    m.bonus->btn_open();
    EXPECT_TRUE(m.panel.activeSelf());
    m.bonus->btn_close();
    EXPECT_FALSE(m.panel.activeSelf());
    EXPECT_EQ(m.bonus->audioSource->playCount(), 2);

    m.bonus->btnPlayLevel(5);
    EXPECT_TRUE(t.log().contains("BonusLevels: 5 is not a bonus level"));
    EXPECT_EQ(Preferences::Instance()->Level(), 10);
    // Stands for a paused game: starting a level must set time running again, or the next scene
    // would begin frozen.
    t.time().setTimeScale(0.0f);
    m.bonus->btnPlayLevel(12);
    // The scene changes only on the next frame, so the level is already stored when the loading
    // screen comes up.
    EXPECT_EQ(Preferences::Instance()->Level(), 12);
    EXPECT_FLOAT_EQ(t.time().timeScale(), 1.0f);
    t.frames(1);
    EXPECT_EQ(t.runtime().scenes().activeName(), "LoadingScene");
}

} // namespace
} // namespace dig
