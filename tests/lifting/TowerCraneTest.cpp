/*
 * Checks how input axes become crane commands and how the tower crane carries them out.
 * FreakManager turns axis values into -1, 0 or 1 and writes them into the cranes' state fields;
 * the crane reads those fields on each step to slew, run the trolley and work the rope. The tests
 * of the crane itself write the fields directly and have no FreakManager on the site, since it
 * would overwrite them. Limits are read before a move, so a part may end one step beyond its
 * limit.
 */
#include <gtest/gtest.h>

#include "lifting/LiftingSite.h"

namespace dig {
namespace {

using test::LiftingSite;

// Only a full deflection moves a crane part: the axis value is truncated, never rounded.
TEST(TouchMapping, AxesTruncateSoOnlyFullDeflectionMoves) {
    struct Case {
        float value;
        int state;
    };
    // The values just under full deflection come in both signs because truncation goes towards
    // zero: rounding would make 0.99 a 1, and rounding down would make -0.99 a -1.
    const Case cases[] = {{1.0f, 1}, {-1.0f, -1}, {0.99f, 0}, {-0.99f, 0}, {0.5f, 0}, {0.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FreakManager::directionOf(c.value), c.state) << "axis " << c.value;
}

TEST(TouchMapping, WritesSixAxesIndependentlyEveryFrame) {
    LiftingSite s;
    CranController& tower = s.towerCrane();
    MobileTowerCrane& mobile = s.mobileTowerCrane();
    auto& freak = s.make("Freak").addComponent<FreakManager>();
    freak.Crane = &tower;
    freak.mobilerTowerCrane = &mobile;
    // Neighbouring axes get different values, so two that were swapped on the way to their fields
    // would show up below.
    s.axis("SCranRotateHor", 1.0f);
    s.axis("SCranRotateVer", -1.0f);
    s.axis("MobilerCranRH", -1.0f);
    s.axis("MobilerCraneRV", 0.99f);
    s.axis("MobilerCraneLH", 1.0f);
    s.axis("MobilerCraneLV", -1.0f);
    s.steps(1);
    EXPECT_EQ(tower.StateRotatPart, 1);
    EXPECT_EQ(tower.StateScroll, -1);
    EXPECT_EQ(mobile.StateBody, -1);
    EXPECT_EQ(mobile.StateLBow, 0) << "0.99 is not a full deflection";
    EXPECT_EQ(mobile.StateExtexShrink, 1);
    EXPECT_EQ(mobile.DownUpStat, -1);

    // Releasing sets the state back on the next frame; the part stops on the step after.
    s.axis("SCranRotateHor", 0.0f);
    s.steps(1);
    EXPECT_EQ(tower.StateRotatPart, 0);
    // Read after the releasing frame, because that frame's step may still have turned the part;
    // from here on it must not move.
    const float stopped = test::slewOf(tower.rotatPart);
    s.steps(3);
    EXPECT_FLOAT_EQ(test::slewOf(tower.rotatPart), stopped);

    // A crane left out is skipped; the other is still fed.
    freak.Crane = nullptr;
    // The field still holds -1 from before, so reading 1 proves a new write took place with the
    // other crane left out.
    s.axis("MobilerCranRH", 1.0f);
    s.steps(1);
    EXPECT_EQ(mobile.StateBody, 1);
}

// 0.4 degrees per step, the limit read on the signed scale before the move.
TEST(TowerCrane, SlewsInFixedStepsAndTestsItsLimitsBeforeTheMove) {
    struct Case {
        const char* name;
        float start, min, max;
        int state, steps;
        float end; // signed degrees
    };
    // From 89 the part reads 89.4, 89.8 and 90.2, and then the other three steps are refused. From
    // 179.8 three steps make 181, which reads as -179: the signed scale wraps before it could
    // reach 200. The -180 row wraps the same way in the other direction.
    const Case cases[] = {
        {"up to the maximum and one step past", 89.0f, -90.0f, 90.0f, 1, 6, 90.2f},
        {"down to the minimum and one step past", -89.0f, -90.0f, 90.0f, -1, 6, -90.2f},
        {"a maximum above 180 never stops the turn", 179.8f, -90.0f, 200.0f, 1, 3, -179.0f},
        {"a minimum of -180 never stops the turn", -179.8f, -180.0f, 90.0f, -1, 3, 179.0f},
        {"any other command holds", 10.0f, -90.0f, 90.0f, 2, 5, 10.0f},
    };
    for (const Case& c : cases) {
        LiftingSite s;
        CranController& crane = s.towerCrane();
        crane.minRotatePart = c.min;
        crane.maxRotatePart = c.max;
        crane.rotatPart.get()->transform().setLocalEulerAngles({0, c.start, 0});
        crane.StateRotatPart = c.state;
        s.steps(c.steps);
        EXPECT_NEAR(test::slewOf(crane.rotatPart), c.end, 1e-3f) << c.name;
    }
}

// The trolley runs 5 units a second (0.1 a step); at its fixed limits the whole rest of the step is skipped,
// so a rope button held at the same time does nothing. minScroll and maxScroll are not read.
TEST(TowerCrane, TrolleyStopsAtFixedLimitsAndThenHoldsTheRope) {
    struct Case {
        const char* name;
        float startZ;
        int scroll, steps;
        float endZ;
        float rope; // rope length after the steps, "down" held throughout
    };
    // From 55.8 the first step is allowed, so the trolley reaches 55.9 and the rope moves once, by
    // 0.05; the other three steps stop at the limit and leave the rope at 8.95. Starting on the
    // limit allows no step at all, so the rope stays at 9.
    const Case cases[] = {
        {"runs out at five units a second", 10.0f, 1, 10, 11.0f, 9.0f - 10 * 0.05f},
        {"ends its last step past 55.86, then holds", 55.8f, 1, 4, 55.9f, 9.0f - 0.05f},
        {"55.86 as a float is already at the limit", 55.86f, 1, 3, 55.86f, 9.0f},
        {"runs in and stops after passing 4", 4.05f, -1, 4, 3.95f, 9.0f - 0.05f},
        {"at 4 it does not come in", 4.0f, -1, 2, 4.0f, 9.0f},
        {"idle trolley lets the rope run", 30.0f, 0, 4, 30.0f, 9.0f - 4 * 0.05f},
    };
    for (const Case& c : cases) {
        LiftingSite s;
        CranController& crane = s.towerCrane();
        // A range this wide would let the trolley run through both ends if it were used, so the
        // rows would fail.
        crane.minScroll = 0.0f;
        crane.maxScroll = 1000.0f;
        crane.scrollPart.get()->transform().setLocalPosition({0, 0, c.startZ});
        crane.StateScroll = c.scroll;
        crane.DownPointerDown();
        s.steps(c.steps);
        EXPECT_NEAR(crane.scrollPart.get()->transform().localPosition().z, c.endZ, 1e-4f) << c.name;
        EXPECT_NEAR(crane.ropeLength(), c.rope, 1e-4f) << c.name;
    }
}

TEST(TowerCrane, RopeStartsAtNineAndOvershootsItsLimitsByOneStep) {
    LiftingSite s;
    CranController& crane = s.towerCrane();
    Transform& rope = crane.rope.get()->transform();
    // A starting scale other than 9 tells the two apart: a crane that took its length from the
    // scene would write 2.95 after one step. The unequal x shows that only y is written.
    rope.setLocalScale({0.2f, 3.0f, 0.2f});
    // For this crane "down" reduces the rope length and "up" increases it.
    crane.DownPointerDown();
    s.steps(1);
    EXPECT_NEAR(rope.localScale().y, 8.95f, 1e-5f) << "the scene's scale is never read";
    EXPECT_FLOAT_EQ(rope.localScale().x, 0.2f);
    // 400 steps could cover 20 units, more than the whole range, so the rope is sure to have
    // stopped at its limit. The small extra margin allows for rounding summed over many steps.
    s.steps(400);
    EXPECT_LE(crane.ropeLength(), 0.1f);
    EXPECT_GT(crane.ropeLength(), 0.1f - 0.05f - 1e-4f);

    crane.DownPointerUp();
    crane.UpPointerDown();
    s.steps(400);
    EXPECT_GE(crane.ropeLength(), 10.61559f);
    EXPECT_LT(crane.ropeLength(), 10.61559f + 0.05f + 1e-4f);
    // The hook follows the rope's end (one step behind: it is placed before the rope moves).
    EXPECT_NEAR(crane.hook.get()->transform().position().y, 20.0f - crane.ropeLength(), 1e-3f);
}

TEST(TowerCrane, PointerMethodsLaterPressWinsAndEitherReleaseStops) {
    LiftingSite s;
    CranController& crane = s.towerCrane();
    crane.DownPointerDown();
    crane.UpPointerDown();
    EXPECT_EQ(crane.DownUpStat, -1);
    crane.DownPointerDown();
    EXPECT_EQ(crane.DownUpStat, 1);
    // Both buttons share one field, so letting go of "up" clears the command although "down" was
    // pressed last and not released.
    crane.UpPointerUp();
    EXPECT_EQ(crane.DownUpStat, 0);
}

// The sound follows the commands also while stopped; nothing else happens then.
TEST(TowerCrane, StopHoldsEverythingButTheSound) {
    struct Case {
        const char* name;
        int slew, scroll, rope;
        bool sound;
    };
    // Only a command of exactly 1 or -1 counts as working; the last row shows that other values
    // leave the sound off as well as the parts still.
    const Case cases[] = {
        {"slewing", 1, 0, 0, true}, {"trolley", 0, -1, 0, true},       {"rope", 0, 0, 1, true},
        {"idle", 0, 0, 0, false},   {"other values", 2, -2, 3, false},
    };
    for (bool stopped : {false, true}) {
        for (const Case& c : cases) {
            LiftingSite s;
            CranController& crane = s.towerCrane();
            crane.stop = stopped;
            crane.StateRotatPart = c.slew;
            crane.StateScroll = c.scroll;
            crane.DownUpStat = c.rope;
            s.steps(3);
            EXPECT_EQ(crane.audioSource.get()->enabled(), c.sound) << c.name << (stopped ? " (stopped)" : "");
            if (stopped) {
                EXPECT_FLOAT_EQ(test::slewOf(crane.rotatPart), 0.0f) << c.name;
                EXPECT_FLOAT_EQ(crane.scrollPart.get()->transform().localPosition().z, 10.0f) << c.name;
                EXPECT_FLOAT_EQ(crane.ropeLength(), 9.0f) << c.name;
                // The hook and the base are both created at the origin, so a zero position means
                // that nothing has placed them.
                EXPECT_EQ(crane.hook.get()->transform().position(), glm::vec3(0.0f))
                    << c.name << ": hook stays";
                EXPECT_EQ(crane.base1.get()->transform().position(), glm::vec3(0.0f))
                    << c.name << ": base stays";
            } else {
                // Only the height is compared: in the slewing row the base point swings round,
                // which changes its x and z but leaves y at 20.
                EXPECT_NEAR(crane.base1.get()->transform().position().y, 20.0f, 1e-4f)
                    << c.name << ": base follows";
            }
        }
    }
}

TEST(TowerCrane, SwitchesItsControlsOnWhenItFirstBecomesActive) {
    LiftingSite s;
    // The panel is made inactive first, so finding it active after one step shows that the crane
    // switched it on.
    GameObject& panel = s.off(s.make("Controls"));
    CranController& crane = s.towerCrane();
    crane.controls = &panel;
    s.steps(1);
    EXPECT_TRUE(panel.activeSelf());
}

} // namespace
} // namespace dig
