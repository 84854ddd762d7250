/*
 * Drives the excavator through its input axes and checks digging, dumping, level completion,
 * falling out of the world, track scrolling, exhaust and the grapple. DigSite builds a fully wired
 * machine whose bucket hangs from body, boom and arm, so turning the body carries it between lumps
 * and dump zone. A load follows a fixed order: curl the hand to scoop, swing to the zone, tip to
 * dump, swing back. The later tests build smaller machines on a plain EarthworksSite with just the
 * references they need.
 */
#include <gtest/gtest.h>

#include <string>

#include "earthworks/EarthworksSite.h"
#include "earthworks/ExcavatorControl.h"
#include "earthworks/JointStep.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/VehicleController.h"
#include "platform/render/MeshRenderer.h"

namespace dig {
namespace {

// An excavator on a kinematic body (so its bucket trigger meets static scenery), bucket 3 m in front of the
// swing body. Swinging +90° puts the bucket into the dump zone "Thrower"; -90° over a third lump.
struct DigSite : test::EarthworksSite {
    GameObject* machine = nullptr;
    ExcavatorControl* ex = nullptr;
    GameObject *body = nullptr, *bucket = nullptr, *waterBucket = nullptr;
    GameObject *sandInhand = nullptr, *sandParticles = nullptr, *pile = nullptr;
    GameObject *waterInhand = nullptr, *waterParticles = nullptr, *pool = nullptr;

    explicit DigSite(int level, bool water = false) : EarthworksSite(level) {
        machine = &make("Excavator");
        kinematic(*machine);
        ex = &machine->addComponent<ExcavatorControl>();
        body = &make("Body", machine, {0, 1, 0});
        GameObject& boom = make("Boom", body);
        GameObject& arm = make("Arm", &boom);
        // With the body at height 1 the bucket starts at (0, 1, 3). A +90 degree swing takes it to
        // (3, 1, 0), the centre of the Thrower box, and -90 degrees to (-3, 1, 0), where Lump3
        // lies.
        bucket = &make("Bucket", &arm, {0, 0, 3});
        box("BucketTrigger", {0, 0, 0}, {1, 1, 1}, true, bucket);
        waterBucket = &make("WaterBucket", &arm, {0, 0, 3});
        box("WaterTrigger", {0, 0, 0}, {1, 1, 1}, true, waterBucket);
        // One bucket is active at a time: the water bucket for pond levels, the sand bucket
        // otherwise.
        off(water ? *bucket : *waterBucket);
        GameObject& grapple = off(make("Grapple", &arm));
        ex->body = body;
        ex->lBow = &boom;
        ex->arm = &arm;
        ex->hand = bucket;
        ex->waterhand = waterBucket;
        ex->grapple = &grapple;
        ex->grappleleft = &make("Left", &grapple);
        ex->grappleright = &make("Right", &grapple);
        ex->minBody = -90.0f;
        ex->maxBody = 90.0f;
        ex->minLBow = ex->minArm = -30.0f;
        ex->maxLBow = 20.0f;
        ex->maxArm = 30.0f;
        ex->minHand = -60.0f;
        ex->maxHand = 30.0f;
        ex->silencerParticles = &off(make("Smoke", machine));
        sandInhand = &off(make("SandInBucket", bucket));
        sandParticles = &off(make("SandPour"));
        // The pile starts hidden and small inside the dump zone, so both its appearance and its
        // growth can be put down to dumps.
        pile = &off(make("Pile", nullptr, {3, 0, 0}));
        pile->transform().setLocalScale(glm::vec3(0.03f));
        waterInhand = &off(make("WaterInBucket", waterBucket));
        waterParticles = &off(make("WaterPour"));
        pool = &off(make("Pool", nullptr, {3, 0, 0}));
        pool->transform().setLocalScale({1, 0.5f, 1});
        ex->sandInhand = sandInhand;
        ex->sandParticles = sandParticles;
        ex->throwerObject = pile;
        ex->waterInhand = waterInhand;
        ex->waterParticles = waterParticles;
        ex->waterObj = pool;
        tracker->ec = machine;
        box("Thrower", {3, 1, 0}, {2, 2, 2}, true);
        // The first step comes after all references and limits are set. At level 10 it is also
        // where maxLBow changes from the 20 given above to 50, so a limit assigned later would
        // undo that.
        steps(1);
    }

    // The axis goes back to zero without a further step, so two holds in a row follow each other
    // with no idle step between them and step counts can be added up.
    void hold(const char* axis, float value, int n) {
        auto& axes = t.runtime().service<InputAxes>();
        axes.setAxis(axis, value);
        steps(n);
        axes.setAxis(axis, 0.0f);
    }
    // Swing from the lumps (0°) to the dump zone (+90°) and back, exactly.
    void swingToZone() { hold("execBody", 1.0f, 113); }
    void swingBack() { hold("execBody", -1.0f, 113); }
    // The hand moves between -60 and 30, a range of 90 degrees, which 45 steps cover at 2 degrees
    // a step. Curling and tipping therefore work from either end.
    void curlIn() { hold("execHand", -1.0f, 45); }
    void tipOut() { hold("execHand", 1.0f, 45); }
};

TEST(Excavator, DigsThreeLumpsIntoTheThrowerAndCompletesLevelOneAfterTheThirdDump) {
    DigSite s(1);
    // Both lumps lie within reach of the bucket trigger and either may be taken first, so the test
    // counts how many are gone instead of naming one.
    GameObject& first = s.tagged(s.box("Lump1", {0, 1, 3}, {0.6f, 0.6f, 0.6f}), "PickAble");
    GameObject& second = s.tagged(s.box("Lump2", {0, 1, 3.2f}, {0.6f, 0.6f, 0.6f}), "PickAble");
    s.tagged(s.box("Lump3", {-3, 1, 0}, {0.6f, 0.6f, 0.6f}), "PickAble");
    Ref<GameObject> lump1(&first), lump2(&second);

    // Curled to -40 the bucket does not scoop yet: the angle read must be beyond -40.
    s.hold("execHand", -1.0f, 21);
    EXPECT_FALSE(s.ex->pickNow);
    EXPECT_FALSE(s.ex->picked);
    // One more curl step passes the threshold, and the idle step after it lets the scoop take
    // effect before the flags are read.
    s.hold("execHand", -1.0f, 1);
    s.steps(1);
    EXPECT_TRUE(s.ex->pickNow);
    EXPECT_TRUE(s.ex->picked);
    EXPECT_TRUE(s.sandInhand->activeSelf());
    EXPECT_EQ(int(!lump1) + int(!lump2), 1) << "one lump scooped, the other stays while the bucket is loaded";

    s.swingToZone();
    EXPECT_TRUE(s.ex->throwNow);
    EXPECT_EQ(s.ex->count, 0) << "inside the zone, but not tipped yet";
    s.tipOut();
    EXPECT_EQ(s.ex->count, 1);
    EXPECT_TRUE(s.t.log().contains("1"));
    EXPECT_TRUE(s.pile->activeSelf());
    EXPECT_TRUE(s.sandParticles->activeSelf());
    EXPECT_FALSE(s.sandInhand->activeSelf());
    EXPECT_EQ(s.percent->text, "35%");

    // Second load: tipped out before reaching the zone, it pours on the first step inside.
    s.swingBack();
    EXPECT_FALSE(s.ex->throwNow);
    s.curlIn();
    EXPECT_TRUE(s.ex->picked);
    EXPECT_FALSE(s.sandParticles->activeSelf());
    s.tipOut();
    EXPECT_TRUE(s.ex->dropNow);
    EXPECT_EQ(s.ex->count, 1) << "tipping outside the zone dumps nothing";
    // Swinging one step at a time stops the loop on the step that counts the dump. The limit of
    // 113 steps is a full swing, so a dump that never comes ends the loop and fails the check
    // below.
    for (int i = 0; i < 113 && s.ex->count == 1; ++i) s.hold("execBody", 1.0f, 1);
    EXPECT_EQ(s.ex->count, 2);
    EXPECT_TRUE(s.ex->throwNow);
    // By now the pile has grown from 0.03 to 0.039, while the component's own scale field already
    // stands at 0.045. The two are different values and should not be expected to match.
    s.seconds(1.1);
    EXPECT_NEAR(s.pile->transform().localScale().x, 0.039f, 1e-5f);
    EXPECT_NEAR(s.ex->scale, 0.045f, 1e-6f);

    // Third load from the other side; its dump completes the level 0.1 s later.
    s.hold("execBody", 1.0f, 10);
    // The loop above may have stopped short of +90. A sweep of 226 steps, twice 113, covers the
    // whole range from any starting angle, and the limit holds the body at -90 over Lump3.
    s.hold("execBody", -1.0f, 226);
    s.curlIn();
    EXPECT_TRUE(s.ex->picked);
    s.hold("execBody", 1.0f, 226);
    // Tipping stops on the very step of the third dump, so the next 4 steps end 0.08 s after it
    // and the 2 after those 0.12 s, on either side of the 0.1 s delay.
    for (int i = 0; i < 45 && s.ex->count == 2; ++i) s.hold("execHand", 1.0f, 1);
    EXPECT_EQ(s.ex->count, 3);
    s.steps(4);
    EXPECT_FALSE(s.completed()) << "0.08 s after the third dump";
    s.steps(2);
    EXPECT_TRUE(s.completed()) << "0.12 s after the third dump";
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);
}

TEST(Excavator, AFourthSandDumpOnlyPoursAndCounts) {
    DigSite s(1);
    // Setting the count by hand makes the next dump the fourth without playing three loads first.
    s.ex->count = 3;
    s.tagged(s.box("Lump", {0, 1, 3}, {0.6f, 0.6f, 0.6f}), "PickAble");
    const glm::vec3 pileScale = s.pile->transform().localScale();
    s.curlIn();
    s.swingToZone();
    s.tipOut();
    // One second is ten times the completion delay, so a level completion set off by this dump
    // would have shown by now.
    s.seconds(1.0);
    EXPECT_EQ(s.ex->count, 4);
    EXPECT_TRUE(s.sandParticles->activeSelf());
    EXPECT_FALSE(s.pile->activeSelf()) << "only the first dump shows the pile";
    EXPECT_EQ(s.pile->transform().localScale(), pileScale);
    EXPECT_FALSE(s.completed());
}

TEST(Excavator, LevelTenScoopsThePondFourTimesFillsThePoolAndCompletesOnTheFourthDump) {
    DigSite s(10, true);
    GameObject& pond = s.tagged(s.box("Pond", {0, 1, 3}, {1, 1, 1}, true), "waterr");
    // The height of 4 gives the pond one unit for each of the four scoops.
    pond.transform().setLocalScale({2, 4, 2});
    EXPECT_FLOAT_EQ(s.ex->maxLBow, 50.0f) << "level 10 lets the boom rise to 50 whatever the scene says";

    // Values expected once the body has swung back to the pond, before the next scoop begins.
    struct After {
        float pondY, pondX;
        bool poolOn;
        float poolY;
        int count;
    };
    // Pond height drops by one a round, 4 to 3, 2, 1 and 0, while its width stays 2 until the last
    // round takes it to 0. The pool goes from 0.5 to 0.8448454 in round two and stays there.
    const After expected[] = {
        {3.0f, 2.0f, true, 0.5f, 1},        // dump 1 shows the water body
        {2.0f, 2.0f, true, 0.8448454f, 2},  // dump 2 raises it
        {1.0f, 2.0f, true, 0.8448454f, 3},  // dump 3 only pours and counts
        {0.0f, 0.0f, true, 0.8448454f, 4},  // the scoop after the third dump drains and flattens the pond
    };
    for (int i = 0; i < 4; ++i) {
        s.curlIn();
        EXPECT_TRUE(s.ex->picked) << "scoop " << i + 1;
        EXPECT_TRUE(s.waterInhand->activeSelf());
        EXPECT_FALSE(s.waterParticles->activeSelf());
        s.swingToZone();
        s.tipOut();
        EXPECT_TRUE(s.waterParticles->activeSelf());
        // The way back takes 113 steps, 2.26 s, which also gives the pool's rise and the level
        // completion time to finish before they are checked.
        s.swingBack();
        const After& e = expected[i];
        EXPECT_EQ(s.ex->count, e.count);
        EXPECT_NEAR(pond.transform().localScale().y, e.pondY, 1e-4f) << "dump " << i + 1;
        EXPECT_NEAR(pond.transform().localScale().x, e.pondX, 1e-4f) << "dump " << i + 1;
        EXPECT_EQ(s.pool->activeSelf(), e.poolOn) << "dump " << i + 1;
        EXPECT_NEAR(s.pool->transform().localScale().y, e.poolY, 1e-5f) << "dump " << i + 1;
        EXPECT_EQ(s.completed(), i == 3) << "dump " << i + 1;
    }
    EXPECT_EQ(s.percent->text, "100%");
    EXPECT_FALSE(s.t.log().contains("4")) << "water dumps are not written to the log";
}

TEST(Excavator, FallingToTheFloorOfTheWorldEndsTheRun) {
    struct Case {
        float y;
        bool over;
    };
    // The first two heights sit 0.01 apart on either side of the limit, and -300 shows that
    // anything far below it counts too. Each case gets a new site, so a declared game over cannot
    // carry into the next.
    for (const Case c : {Case{-114.59f, true}, Case{-114.58f, false}, Case{-300.0f, true}}) {
        test::EarthworksSite s;
        GameObject& machine = s.make("Excavator", nullptr, {0, c.y, 0});
        // The machine has no rigid body, so it stays at the given height during the two steps.
        machine.addComponent<ExcavatorControl>();
        s.steps(2);
        EXPECT_EQ(s.gm->gameOverDeclared(), c.over) << "y = " << c.y;
    }
}

TEST(Excavator, TracksScrollOnlyWhileMovingAndTheExhaustFollowsTheThrottle) {
    test::EarthworksSite s;
    // There is no ground here. Without gravity the machine does not fall, and its speed stays the
    // one set below.
    s.t.runtime().service<PhysicsWorld>().setGravity(glm::vec3(0.0f));
    GameObject& machine = s.make("Excavator");
    auto& rb = machine.addComponent<RigidBody>();
    machine.addComponent<VehicleController>();
    auto& ex = machine.addComponent<ExcavatorControl>();
    auto& right = s.make("RightTrack", &machine).addComponent<MeshRenderer>();
    auto& left = s.make("LeftTrack", &machine).addComponent<MeshRenderer>();
    ex.chainRigh = &right;
    ex.chainLeft = &left;
    GameObject& smoke = s.off(s.make("Smoke", &machine));
    ex.silencerParticles = &smoke;
    s.steps(1);

    rb.setVelocity({0, 0, 1.0f}); // 3.6 km/h
    s.steps(10);
    // The offset grows by 10 per second of game time, so at 0.22 s it would be 2.2.
    const float t = static_cast<float>(s.now());
    EXPECT_NEAR(right.mainTextureOffset().y, t * 2.0f * 5.0f, 1e-3f);
    EXPECT_EQ(right.mainTextureOffset(), left.mainTextureOffset()) << "both tracks share one offset";

    rb.setVelocity({0, 0, 0.2f}); // 0.72 km/h
    // One step at the lower speed has to pass before the offset is sampled, so that the ten steps
    // after it are compared with a value already at rest.
    s.steps(1);
    const glm::vec2 kept = right.mainTextureOffset();
    s.steps(10);
    EXPECT_EQ(right.mainTextureOffset(), kept) << "below 1 km/h the offsets keep their last values";

    auto& axes = s.t.runtime().service<InputAxes>();
    axes.setAxis("Vertical", 1.0f);
    s.steps(2);
    EXPECT_TRUE(smoke.activeSelf());
    axes.setAxis("Vertical", 0.0f);
    s.steps(2);
    EXPECT_FALSE(smoke.activeSelf());
}

TEST(Excavator, GrappleClosesIntoItsWindowOnTipAndOpensOnCurl) {
    test::EarthworksSite s;
    GameObject& machine = s.make("Excavator");
    auto& ex = machine.addComponent<ExcavatorControl>();
    GameObject& arm = s.make("Arm", &machine);
    // Both buckets are inactive and the grapple is active, so the hand axis works the jaws.
    ex.hand = &s.off(s.make("Bucket", &arm));
    ex.waterhand = &s.off(s.make("WaterBucket", &arm));
    GameObject& grapple = s.make("Grapple", &arm);
    ex.grapple = &grapple;
    GameObject& left = s.make("Left", &grapple);
    GameObject& right = s.make("Right", &grapple);
    ex.grappleleft = &left;
    ex.grappleright = &right;
    ex.minGrapple = -10.0f;
    ex.maxGrapple = 50.0f;
    left.transform().setLocalEulerAngles({0, 0, 50});
    // 310 degrees is the same as -50, so the right jaw starts as the mirror image of the left one
    // at 50.
    right.transform().setLocalEulerAngles({0, 0, 310});
    s.steps(1);

    auto& axes = s.t.runtime().service<InputAxes>();
    axes.setAxis("execHand", 1.0f); // close
    // The loop ends on the step that flips pickNow, which keeps the angle reading at the moment of
    // closing. Forty steps are enough for the 50 degrees down to 0, which take about 25 at 2
    // degrees each.
    for (int i = 0; i < 40 && !ex.pickNow; ++i) s.steps(1);
    EXPECT_TRUE(ex.pickNow);
    EXPECT_NEAR(ex.grappleleftAngle, 0.0f, 1e-3f) << "closed once the jaw read 0";
    EXPECT_NEAR(joints::angleOf(right.transform(), joints::EulerAxis::Z),
                -joints::angleOf(left.transform(), joints::EulerAxis::Z), 1e-3f) << "the jaws turn in opposite senses";
    // The axis is still held, so the jaw runs on past 0 and has time to reach its limit.
    s.steps(20);
    EXPECT_NEAR(joints::angleOf(left.transform(), joints::EulerAxis::Z), -10.0f, 1e-3f) << "held at its minimum";

    axes.setAxis("execHand", -1.0f); // open
    for (int i = 0; i < 40 && ex.pickNow; ++i) s.steps(1);
    EXPECT_FALSE(ex.pickNow);
    // Opening from -10 in steps of 2 degrees gives readings of 42, 44 and 46, and 46 is the first
    // that reaches 45.
    EXPECT_NEAR(ex.grappleleftAngle, 46.0f, 1e-3f) << "open once the jaw read 45 or more";
}

} // namespace
} // namespace dig
