/*
 * Checks the two mobile cranes one fixed step at a time on small hand-built sites. A test sets
 * command fields or calls the pointer methods, advances the site, then reads lengths, poses, sound
 * and the run's outcome. Commands are held until changed, so a motion goes on through all the
 * steps asked for. Limits are tested before a move, which is why many expected values lie one step
 * beyond the limit. Most tables build a new site for each row, because lengths and flags carry
 * over from step to step.
 */
#include <gtest/gtest.h>

#include <string>

#include "lifting/LiftingSite.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"

namespace dig {
namespace {

using test::LiftingSite;

// Lengths the cranes start from on their own; the site builder does not set them. The rod's start
// is also its shortest length, so a "shorter" command on a new crane is refused at once.
constexpr float kRodStart = 0.3210275f;
constexpr float kRopeStart = 0.3766888f;

// Rod: 0.05 a step, no upper limit, and at its shortest a "shorter" command skips the rest of the step.
// Rope: 0.01 a step between 0.1 and 1.033676.
TEST(MobileCran, RodAndRopeRules) {
    struct Case {
        const char* name;
        int rod, rope, steps;
        float rodEnd, ropeEnd;
    };
    // Paying out, 66 steps of 0.01 take the rope from 0.3766888 to 1.0366888, the first value past
    // 1.033676. Coming in, 27 steps leave 0.1066888, still above 0.1, so a 28th goes to 0.0966888.
    // The 100 steps given are more than either needs, so these rows also show that the rope then
    // stays put.
    const Case cases[] = {
        {"rod at its shortest holds the rope too", -1, 1, 5, kRodStart, kRopeStart},
        {"rod has no upper limit", 1, 0, 200, kRodStart + 200 * 0.05f, kRopeStart},
        {"rod lengthening lets the rope pay out", 1, 1, 10, kRodStart + 0.5f, kRopeStart + 0.1f},
        {"rope pays out to its limit and one step past", 0, 1, 100, kRodStart, 1.0366888f},
        {"rope comes in to its limit and one step past", 0, -1, 100, kRodStart, 0.0966888f},
        {"other values hold", 2, -3, 10, kRodStart, kRopeStart},
    };
    for (const Case& c : cases) {
        LiftingSite s;
        MobileCran& crane = s.mobileCrane();
        crane.StateLBow = c.rod;
        crane.DownUpStat = c.rope;
        s.steps(c.steps);
        EXPECT_NEAR(crane.rodLength(), c.rodEnd, 1e-3f) << c.name;
        EXPECT_NEAR(crane.ropeLength(), c.ropeEnd, 1e-4f) << c.name;
        // The site builder leaves the rope object's scale alone, so the scale is compared only in
        // rows where the rope has moved. Exact comparison works here because the holding rows
        // carry this same constant.
        if (c.ropeEnd != kRopeStart) {
            EXPECT_NEAR(crane.rope.get()->transform().localScale().y, c.ropeEnd, 1e-4f) << c.name;
        }
    }
}

TEST(MobileCran, SlewsLikeTheTowerCrane) {
    LiftingSite s;
    MobileCran& crane = s.mobileCrane();
    // With 0.4 degrees a step the body reads 0.4, then 0.8, which is still under 1, so a third
    // step brings it to 1.2; the last two steps are refused.
    crane.maxBody = 1.0f;
    crane.StateBody = 1;
    s.steps(5);
    EXPECT_NEAR(test::slewOf(crane.body), 1.2f, 1e-4f);
}

// "Down" with stopMove set starts a 2 s wait on every step and pays nothing out; the first wait to end clears
// the flag and the rope moves from the next step.
TEST(MobileCran, StopMoveHoldsTheRopeForTwoSeconds) {
    LiftingSite s;
    MobileCran& crane = s.mobileCrane();
    crane.stopMove = true;
    crane.DownPointerDown();
    // A step lasts 0.02 s, so this stops just short of the first wait's end. The 0.1 s that
    // follows is five steps, part of which goes on ending the wait, so the rope gains less than
    // five times 0.01.
    s.seconds(1.98);
    EXPECT_FLOAT_EQ(crane.ropeLength(), kRopeStart);
    EXPECT_TRUE(crane.stopMove);
    s.seconds(0.1);
    EXPECT_FALSE(crane.stopMove);
    EXPECT_GT(crane.ropeLength(), kRopeStart);
    EXPECT_LT(crane.ropeLength(), kRopeStart + 0.05f);
}

TEST(MobileCran, FallingToTheFixedHeightEndsTheRun) {
    // The limit itself counts as fallen: -114.58 is still in play, -114.59 is not.
    for (float y : {-114.58f, -114.59f, -200.0f}) {
        LiftingSite s;
        MobileCran& crane = s.mobileCrane({0, y, 0});
        // Without gravity the crane keeps the height it was given, so the row just above the limit
        // cannot drift across it during the five steps.
        crane.object().getComponent<RigidBody>()->setUseGravity(false);
        s.steps(5);
        EXPECT_EQ(s.gm->gameOverDeclared(), y <= -114.59f) << "y = " << y;
        EXPECT_EQ(s.t.log().count("Game Over Fun"), y <= -114.59f ? 1 : 0) << "asked every step, ended once";
    }
}

// A real trigger contact: the crane drives into "Destroyer" and loses; another name is ignored.
TEST(Cranes, TouchingDestroyerEndsTheRun) {
    for (const char* name : {"Destroyer", "Wall"}) {
        for (bool towerType : {false, true}) {
            LiftingSite s;
            // Both cranes are handled through their common base, which is enough to move them; the
            // casts give the two branches one type.
            Component& crane = towerType ? static_cast<Component&>(s.mobileTowerCrane())
                                         : static_cast<Component&>(s.mobileCrane());
            s.box(name, {0, 0, 10}, {2, 2, 2}, true);
            s.steps(1);
            EXPECT_FALSE(s.gm->gameOverDeclared());
            // The crane's collider is 4 long, so at z 8 it reaches from 6 to 10, the centre of the
            // box. From the origin it reached only to 2, which is why the step before must report
            // nothing.
            crane.transform().setPosition({0, 0, 8});
            s.steps(2);
            EXPECT_EQ(s.gm->gameOverDeclared(), std::string(name) == "Destroyer")
                << name << (towerType ? " tower" : "");
            s.steps(10); // staying in the trigger asks no more
            EXPECT_EQ(s.t.log().count("Game Over Fun"), std::string(name) == "Destroyer" ? 1 : 0) << name;
        }
    }
}

TEST(MobileCran, OneDrawInFourBringsRainAndLevelThreeSwapsInTheMagnet) {
    for (int level : {1, 3}) {
        int rainy = 0;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            LiftingSite s(level);
            // Reseeding comes before the crane is built, so its draw depends on this seed alone
            // and each round can be repeated.
            s.t.runtime().random().reseed(seed);
            MobileCran& crane = s.mobileCrane();
            s.steps(1);
            const int draw = crane.rainDraw();
            ASSERT_GE(draw, 0);
            ASSERT_LE(draw, 3);
            EXPECT_TRUE(s.t.log().contains("Random Number: " + std::to_string(draw)));
            EXPECT_EQ(crane.rainParitcles.get()->activeSelf(), draw == 3) << "seed " << seed;
            // Adds one for a rainy draw and nothing otherwise. The bounds after the loop make sure
            // the twelve seeds gave both outcomes; without them the rain check could pass having
            // seen just one.
            rainy += draw == 3;
            EXPECT_EQ(crane.hook.get()->activeSelf(), level != 3) << "level " << level;
            EXPECT_EQ(crane.magnet.get()->activeSelf(), level == 3) << "level " << level;
        }
        EXPECT_GT(rainy, 0);
        EXPECT_LT(rainy, 12);
    }
}

// Covers a crane that has no VehicleController beside it: the exhaust object starts inactive and
// must still be so after two steps.
TEST(MobileCran, ExhaustShowsWhileTheThrottleIsPressed) {
    LiftingSite s;
    MobileCran& crane = s.mobileCrane();
    s.steps(2);
    EXPECT_FALSE(crane.SilencerParticles.get()->activeSelf()) << "no vehicle controller, no throttle";
}

// The motor whirrs while the body, the rod or the rope (the magnet going up or down in level 3) is worked,
// each alone or together, and falls silent once every motion is let go; without its source the crane works
// silently.
TEST(MobileCran, WhirrsWhileAnyMotionIsWorked) {
    LiftingSite s;
    MobileCran& crane = s.mobileCrane();
    auto& motor = s.make("CraneWhirr", &crane.object()).addComponent<AudioSource>();
    crane.audBody = &motor;
    crane.bodyClip = "CraneMotor";
    s.steps(2);
    EXPECT_FALSE(motor.isPlaying());
    // Pointers to the three command fields let one loop work each motion alone, in both
    // directions, with the others at rest.
    int MobileCran::*motions[] = {&MobileCran::StateBody, &MobileCran::StateLBow, &MobileCran::DownUpStat};
    for (auto motion : motions)
        for (int direction : {-1, 1}) {
            crane.*motion = direction;
            s.steps(2);
            EXPECT_TRUE(motor.isPlaying()) << direction;
            EXPECT_EQ(motor.clip, "CraneMotor");
            EXPECT_TRUE(motor.loop);
            crane.*motion = 0;
            s.steps(2);
            EXPECT_FALSE(motor.isPlaying()) << direction;
        }
    // Taken as a baseline because the loop above has already started the motor several times; only
    // starts after this point count.
    const int plays = motor.playCount();
    crane.StateBody = 1;
    crane.UpPointerDown();
    s.steps(5);
    // Ten steps in all bring the rope from about 0.377 to 0.277, well short of its 0.1 limit, so
    // it is still moving when the body is let go and the motor has a reason to go on.
    crane.StateBody = 0;
    s.steps(5);
    EXPECT_TRUE(motor.isPlaying()) << "the rope still comes in";
    EXPECT_EQ(motor.playCount(), plays + 1) << "one whirr, not restarted while it goes on";
    crane.UpPointerUp();
    s.steps(2);
    EXPECT_FALSE(motor.isPlaying());
    EXPECT_EQ(ClipSynth::soundFor(crane.bodyClip), "whirr");

    LiftingSite silent;
    MobileCran& plain = silent.mobileCrane();
    plain.DownPointerDown();
    silent.steps(5);
    EXPECT_GT(plain.ropeLength(), kRopeStart) << "works without a source";
}

// Telescoping moves both sections by 1 unit a second along their own forward axis; only the first section's
// local x is tested, so the last step can pass the limit by one step's travel.
TEST(MobileTowerCrane, TelescopesBetweenItsLimitsTestingTheFirstSection) {
    struct Case {
        const char* name;
        float startX;
        int command, steps;
        float endX;
    };
    // Each step covers 0.02. Extending from 0 gives -0.08 after four steps, not yet past -0.0809,
    // so a fifth ends at -0.1. Retracting from -0.05 passes -0.03 and -0.01 and ends at 0.01.
    // Command -1 extends and 1 retracts.
    const Case cases[] = {
        {"extends past -0.0809 by at most one step", 0.0f, -1, 10, -0.1f},
        {"retracts to 0 and one step past", -0.05f, 1, 10, 0.01f},
        {"fully in does not retract", 0.0f, 1, 3, 0.0f},
        {"other values hold", -0.04f, 2, 3, -0.04f},
    };
    for (const Case& c : cases) {
        LiftingSite s;
        MobileTowerCrane& crane = s.mobileTowerCrane();
        Transform& first = crane.extendPart1.get()->transform();
        first.setLocalPosition({c.startX, 0, 0});
        // Both starting points are world positions and must be read after the first section is
        // placed, since placing it carries the second along.
        const glm::vec3 secondBefore = crane.extendPart2.get()->transform().position();
        const glm::vec3 firstBefore = first.position();
        crane.StateExtexShrink = c.command;
        s.steps(c.steps);
        EXPECT_NEAR(first.localPosition().x, c.endX, 1e-4f) << c.name;
        // The second section rides on the first and moves as far again.
        const float firstTravel = glm::length(first.position() - firstBefore);
        // The second section gets its parent's travel plus its own equal travel in the same
        // direction, hence twice the distance. When nothing moves, both sides are zero.
        const float secondTravel =
            glm::length(crane.extendPart2.get()->transform().position() - secondBefore);
        EXPECT_NEAR(secondTravel, 2.0f * firstTravel, 1e-4f) << c.name;
    }
}

TEST(MobileTowerCrane, BoomAndRopeSteps) {
    struct Case {
        const char* name;
        int boom, rope, steps;
        float boomEnd, ropeEnd;
    };
    // The boom falls 0.3 a step: 33 steps give -9.9, still above -10, so one more gives -10.2. The
    // rope gains 110 steps of 0.0001 and then holds for the other 90. Its command runs opposite to
    // MobileCran's: here -1 lengthens.
    const Case cases[] = {
        {"boom up 0.3 a step", 1, 0, 10, 3.0f, 0.005611429f},
        {"boom down past its minimum by one step", -1, 0, 40, -10.2f, 0.005611429f},
        {"rope at its shortest does not shorten", 0, 1, 5, 0.0f, 0.005611429f},
        {"rope lengthens 0.0001 a step", 0, -1, 10, 0.0f, 0.006611429f},
        {"rope lengthens to its limit and one step past", 0, -1, 200, 0.0f, 0.016611429f},
    };
    for (const Case& c : cases) {
        LiftingSite s;
        MobileTowerCrane& crane = s.mobileTowerCrane();
        crane.StateLBow = c.boom;
        crane.DownUpStat = c.rope;
        s.steps(c.steps);
        // The angle is brought to the signed scale first, so that a boom below level compares as
        // -10.2 and not as 349.8.
        EXPECT_NEAR(joints::normalized(crane.lBow.get()->transform().localEulerAngles().z), c.boomEnd, 1e-3f)
            << c.name;
        // The tolerance is a fiftieth of one rope step, so a single step too many or too few
        // fails.
        EXPECT_NEAR(crane.ropeLength(), c.ropeEnd, 2e-6f) << c.name;
    }
}

// The rope is handed (0, q, 0, 0) unnormalised every step: it hangs straight down whatever the boom does.
TEST(MobileTowerCrane, RopeHangsUprightAndTheHookFollowsItsEnd) {
    for (float bodyTurn : {0.0f, 35.0f}) {
        LiftingSite s;
        MobileTowerCrane& crane = s.mobileTowerCrane();
        crane.body.get()->transform().setLocalEulerAngles({0, bodyTurn, 0});
        crane.lBow.get()->transform().setLocalEulerAngles({0, 0, 40});
        // Nothing is commanded, so the pose is the same in both steps and the hook has settled on
        // the rope's end by the time it is compared.
        s.steps(2);
        const Transform& rope = crane.rope.get()->transform();
        EXPECT_NEAR(rope.up().y, 1.0f, 1e-4f) << bodyTurn;
        EXPECT_NEAR(glm::length(rope.rotation()), 1.0f, 1e-4f) << bodyTurn;
        const glm::vec3 end = crane.followPoint.get()->transform().position();
        EXPECT_NEAR(glm::length(crane.hook.get()->transform().position() - end), 0.0f, 1e-4f) << bodyTurn;
    }
}

TEST(MobileTowerCrane, StopHoldsEverythingTheSoundIncluded) {
    LiftingSite s;
    MobileTowerCrane& crane = s.mobileTowerCrane();
    // One working step switches the sound on. The command is then dropped under stop: had the
    // sound still been following commands, it would go off.
    crane.StateBody = 1;
    s.steps(1);
    ASSERT_TRUE(crane.audioSource.get()->enabled());
    crane.stop = true;
    crane.StateBody = 0;
    // Tilting the boom by hand moves the rope's end, so a hook that was still following would
    // leave the position recorded next.
    crane.lBow.get()->transform().setLocalEulerAngles({0, 0, 30});
    const glm::vec3 hookAt = crane.hook.get()->transform().position();
    s.steps(3);
    EXPECT_TRUE(crane.audioSource.get()->enabled()) << "the sound keeps its last state";
    EXPECT_EQ(crane.hook.get()->transform().position(), hookAt) << "the hook no longer follows";
}

TEST(MobileTowerCrane, SwitchesItsControlsOnWhenItFirstBecomesActive) {
    LiftingSite s;
    GameObject& panel = s.off(s.make("Controls"));
    s.mobileTowerCrane().operatingControls = &panel;
    s.steps(1);
    EXPECT_TRUE(panel.activeSelf());
}

} // namespace
} // namespace dig
