/*
 * Checks how level cards show progress through star, padlock, picture colours and button. Two
 * tests open the shipped menu's level panel with a chosen unlocked number; the last builds cards
 * by hand to try a known colour and missing references. An ordinary level below the unlocked
 * number is done, the one equal to it is open but unfinished, and those above it are locked.
 */
#include <gtest/gtest.h>

#include "flow/FlowScenes.h"
#include "flow/LevelCard.h"
#include "flow/LevelSelection.h"
#include "flow/Preferences.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace dig {
namespace {

using test::TestRuntime;

// Compares exactly, and white counts as grey too, so this tells locked from unlocked only where
// the normal paint has unequal channels.
bool grey(const Image& image) {
    return image.color.r == image.color.g && image.color.g == image.color.b;
}

// The shipped level selection, opened with some levels done.
struct ShippedCards {
    TestRuntime t{TestRuntime::shippedAssets()};
    // The build order is loaded before indexOf looks up the menu, and progress is stored before
    // the switch so that the cards start from it.
    explicit ShippedCards(int unlocked) {
        SceneManager& scenes = t.runtime().scenes();
        scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        test::storeProgress(1, unlocked);
        scenes.switchNow(scenes.indexOf("MainMenu"));
        t.scene().findPath("Canvas/MainPanel")->setActive(false);
        t.scene().findPath("Canvas/LevelPanel")->setActive(true);
        t.frames(2);
    }
    GameObject& card(int level) {
        return *t.scene().findPath("Canvas/LevelPanel/Row/Level" + std::to_string(level));
    }
};

TEST(LevelCards, DoneLevelsShowAStarLockedOnesAGreyPictureAndAPadlock) {
    // With 4 unlocked, levels 1 to 3 carry a star, 4 has neither star nor padlock, and 5 to 10 are
    // locked.
    ShippedCards s(4);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameObject& card = s.card(level);
        const auto* info = card.getComponent<LevelCard>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->level, level);
        const bool done = level<4, locked = level> 4;
        EXPECT_EQ(card.transform().find("Star")->object().activeSelf(), done);
        EXPECT_EQ(card.transform().find("lock")->object().activeSelf(), locked);
        const auto pictures = info->picture->getComponentsInChildren<Image>(true);
        // Stops on an empty picture, since the loop below would then pass without checking
        // anything.
        ASSERT_GE(pictures.size(), 2u) << "the ground and at least one machine";
        for (const Image* image : pictures)
            EXPECT_EQ(grey(*image), locked) << image->sprite;
        EXPECT_EQ(card.getComponent<Button>()->enabled(), !locked);
    }
}

// The bonus cards stay locked behind level 10 and open together once level 10 is done; their stars say
// nothing, since opening them is not finishing them.
TEST(LevelCards, TheBonusCardsOpenTogetherAfterLevelTenAndCarryNoStar) {
    struct Case {
        int unlocked;
        bool bonusOpen, tenDone;
    };
    // At 10, level 10 is open but not done, so the bonus cards stay shut.
    for (const Case c : {Case{10, false, false}, Case{13, true, true}}) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
        ShippedCards s(c.unlocked);
        EXPECT_EQ(s.card(10).transform().find("Star")->object().activeSelf(), c.tenDone);
        for (int level = 11; level <= 13; ++level) {
            GameObject& card = s.card(level);
            EXPECT_EQ(card.getComponent<LevelCard>()->level, level);
            EXPECT_EQ(card.getComponent<Button>()->enabled(), c.bonusOpen) << level;
            EXPECT_EQ(card.transform().find("lock")->object().activeSelf(), !c.bonusOpen) << level;
            // With 13 unlocked, 11 and 12 lie below that number, which would earn an ordinary card
            // its star.
            EXPECT_FALSE(card.transform().find("Star")->object().activeSelf()) << level;
        }
    }
}

TEST(LevelCards, ACardWhoseLevelIsUnlockedKeepsItsColoursAndACardWithoutAPictureIsReported) {
    TestRuntime t;
    // Level 2 equals the unlocked number: open, so the orange stays, but not done, so the star
    // goes off.
    test::storeProgress(1, 2);
    GameObject& card = t.make("Card");
    GameObject& picture = t.make("Picture", &card);
    Image& truck = t.make("Truck", &picture).addComponent<Image>();
    truck.color = {0.9f, 0.5f, 0.1f, 1.0f};
    GameObject& star = t.make("Star", &card);
    auto& info = card.addComponent<LevelCard>();
    info.level = 2;
    info.picture = &picture;
    info.star = &star;
    GameObject& bare = t.make("Bare");
    bare.addComponent<LevelCard>().level = 5;
    t.frames(1);
    EXPECT_FALSE(grey(truck));
    EXPECT_FALSE(star.activeSelf());
    // A count of 1 means the bare card reports each gap once and the wired card reports none.
    EXPECT_EQ(t.log().count("LevelCard: picture is not set"), 1);
    EXPECT_EQ(t.log().count("LevelCard: star is not set"), 1);
}

} // namespace
} // namespace dig
