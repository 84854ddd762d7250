/*
 * Plays small physics scenes and checks which trigger and collision hooks the components hear, how
 * often and with what contents. Two helper components do the listening: one counts the hooks and
 * keeps the contacts, the other applies a breaking rule to each hit. The tests add them to
 * objects, advance a number of fixed steps and then read their fields. Scenes start without
 * gravity, so a test that needs weight has to bring it back itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/data/Reflect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsScene.h"

namespace dig {

// Counts every contact hook it hears, with the physics step of the first enter and the last exit.
class ContactCounter : public Component {
public:
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
    // Written by the trigger hooks only. -1 means not heard yet, which is also how enterStep keeps
    // its first value while exitStep takes the latest.
    long enterStep = -1, exitStep = -1;
    // Copied inside the hook so that a test can read the contacts after the run. The pointers in a
    // copy are good only while the objects they name are alive.
    std::vector<Collision> entered;

    void triggerEntered(Collider&) override {
        ++triggerEnters;
        if (enterStep < 0) enterStep = step();
    }
    void triggerStayed(Collider&) override { ++triggerStays; }
    void triggerExited(Collider&) override {
        ++triggerExits;
        exitStep = step();
    }
    void collisionEntered(const Collision& c) override {
        ++collisionEnters;
        entered.push_back(c);
    }
    void collisionStayed(const Collision&) override { ++collisionStays; }
    void collisionExited(const Collision&) override { ++collisionExits; }

private:
    // Signed, so that a step number can be compared with the -1 that marks an unset field.
    long step() const { return static_cast<long>(runtime().time().physicsStepCount()); }
};

DIG_REGISTER_TYPE(ContactCounter, t) { t.field("triggerEnters", &ContactCounter::triggerEnters); }

// Breaks (counts) when hit faster than minSpeed by something heavier than minMass, the way structure chunks do.
class BreakOnHit : public Component {
public:
    float minSpeed = 3.0f;
    float minMass = 2.0f;
    int breaks = 0;
    float lastSpeed = 0.0f;
    float lastMass = 0.0f;

    // Speed and mass are stored before the rule is applied, so a hit that breaks nothing still
    // leaves them to be read; a later hit overwrites them. Both limits are strict: a hit at
    // exactly minSpeed does not count.
    void collisionEntered(const Collision& c) override {
        lastSpeed = glm::length(c.relativeVelocity);
        lastMass = c.otherMass();
        if (lastSpeed > minSpeed && lastMass > minMass) ++breaks;
    }
};

DIG_REGISTER_TYPE(BreakOnHit, t) { t.field("breaks", &BreakOnHit::breaks); }

namespace {

// Without gravity, so that only the tests' own pushes move things.
struct Scene : test::PhysicsScene {
    Scene() { world.setGravity(glm::vec3(0.0f)); }
    ContactCounter& counter(GameObject& o) { return o.addComponent<ContactCounter>(); }
};

TEST(TriggerEvents, ABoxSlidingThroughEntersStaysOnceAStepAndExitsOnTime) {
    Scene s;
    GameObject& zone = s.box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    GameObject& crate = s.box("Crate", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
    // At 5 units a second the crate moves 0.1 a step, so 150 steps take it from -5 to about 10,
    // well out on the far side.
    s.body(crate).setVelocity({5, 0, 0});
    auto& inZone = s.counter(zone);
    auto& inCrate = s.counter(crate);

    long lastInside = -1;
    for (int i = 0; i < 150; ++i) {
        s.steps(1);
        // 1.25 is half the zone (1) plus half the crate (0.25): nearer than that, the two overlap.
        if (std::abs(crate.transform().position().x) < 1.25f) lastInside = static_cast<long>(s.t.time().physicsStepCount());
    }
    for (ContactCounter* c : {&inZone, &inCrate}) {
        EXPECT_EQ(c->triggerEnters, 1);
        EXPECT_EQ(c->triggerExits, 1);
        // The enter and exit steps give no stay of their own: entering at step 40 and leaving at
        // step 65 would make 24 stays.
        EXPECT_EQ(c->triggerStays, c->exitStep - c->enterStep - 1) << "one stay per step in between";
        EXPECT_EQ(c->collisionEnters, 0) << "a trigger never gives collision events";
    }
    // The overlap is 2.5 units long, about 25 steps at 0.1 a step.
    EXPECT_GT(inZone.triggerStays, 20);
    // Contacts are found at the start of a step, so the exit comes at most one step after the crate left.
    EXPECT_GE(inZone.exitStep, lastInside + 1);
    EXPECT_LE(inZone.exitStep, lastInside + 2);
}

TEST(TriggerEvents, LeavingWhileInsideGivesTheExitAtOnce) {
    struct Case {
        const char* what;
        void (*leave)(test::TestRuntime&, GameObject&);
        // 0 where the exit must come within the call itself; 1 for destroy, whose effect is given
        // one frame to arrive.
        int framesForEffect;
    };
    const Case cases[] = {
        {"object switched off", [](test::TestRuntime&, GameObject& o) { o.setActive(false); }, 0},
        {"collider switched off", [](test::TestRuntime&, GameObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); }, 0},
        {"parent switched off", [](test::TestRuntime&, GameObject& o) { o.transform().parent()->object().setActive(false); }, 0},
        {"object destroyed", [](test::TestRuntime& t, GameObject& o) { t.runtime().destroy(o); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        GameObject& zone = s.box("Zone", {0, 0, 0}, {2, 2, 2});
        zone.getComponent<BoxCollider>()->setTrigger(true);
        auto& inZone = s.counter(zone);
        // Gives the crate a parent for the case that switches the parent off; the other cases
        // carry it along unused.
        GameObject& holder = s.t.make("Holder");
        GameObject& crate = s.box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        crate.transform().setParent(&holder.transform());
        s.body(crate);
        s.steps(5);
        ASSERT_EQ(inZone.triggerEnters, 1);

        c.leave(s.t, crate);
        s.t.runtime().advanceFrames(c.framesForEffect, 0.001f); // a frame too short for a step
        EXPECT_EQ(inZone.triggerExits, 1) << "before the next step";
        // The early exit must not be told a second time once the physics steps again, nor may the
        // crate enter anew.
        s.steps(10);
        EXPECT_EQ(inZone.triggerExits, 1);
        EXPECT_EQ(inZone.triggerEnters, 1);
    }
}

TEST(TriggerEvents, ASwitchedOffColliderThatComesBackEntersAgain) {
    Scene s;
    GameObject& zone = s.box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& inZone = s.counter(zone);
    GameObject& crate = s.box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    s.body(crate);
    s.steps(3);
    crate.setActive(false);
    s.steps(3);
    crate.setActive(true);
    s.steps(3);
    // The crate is still inside at the end, hence two enters against one exit.
    EXPECT_EQ(inZone.triggerEnters, 2);
    EXPECT_EQ(inZone.triggerExits, 1);
}

TEST(TriggerEvents, ATriggerHearsBodiesButNeverStaticScenery) {
    struct Case {
        const char* what;
        bool body;
        bool kinematic;
        int enters;
    };
    const Case cases[] = {
        {"static collider", false, false, 0},
        {"kinematic body", true, true, 1},
        {"dynamic body", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        GameObject& zone = s.box("Zone", {0, 0, 0}, {2, 2, 2});
        zone.getComponent<BoxCollider>()->setTrigger(true);
        auto& inZone = s.counter(zone);
        // Overlaps the zone from the start and stays there, so whether an enter comes depends only
        // on the kind of body.
        GameObject& other = s.box("Other", {0.5f, 0, 0}, {1, 1, 1});
        if (c.body) s.body(other).setKinematic(c.kinematic);
        s.steps(5);
        EXPECT_EQ(inZone.triggerEnters, c.enters);
    }
}

TEST(CollisionEvents, ABreakNeedsBothSpeedAndMassAndStaticCollidersCountAsInfinitelyHeavy) {
    struct Case {
        const char* what;
        // Weighed against the rule's default minMass of 2: 10 passes and 0.5 does not. A static
        // wall passes because its mass is reported as infinite.
        float hitterMass; // 0: a static wall without rigid body
        float closingSpeed;
        int breaks;
    };
    const Case cases[] = {
        {"heavy and fast", 10.0f, 8.0f, 1},
        {"light and fast", 0.5f, 8.0f, 0},
        {"heavy and slow", 10.0f, 1.0f, 0},
        {"static wall, fast", 0.0f, 8.0f, 1},
        {"static wall, slow", 0.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        GameObject& chunk = s.box("Chunk", {0, 0, 0}, {1, 1, 1});
        RigidBody& chunkBody = s.body(chunk, 5.0f);
        auto& rule = chunk.addComponent<BreakOnHit>();
        // The faces start 0.6 apart. Even the slow cases at 1 unit a second close that in about 30
        // steps, so 60 are enough for each hit to happen.
        GameObject& hitter = s.box("Hitter", {-1.6f, 0, 0}, {1, 1, 1});
        if (c.hitterMass > 0.0f) {
            s.body(hitter, c.hitterMass).setVelocity({c.closingSpeed, 0, 0});
        } else {
            // Without a body the wall cannot be given a velocity, so the chunk flies at it
            // instead; the closing speed is the same.
            chunkBody.setVelocity({-c.closingSpeed, 0, 0});
        }
        s.steps(60);
        EXPECT_EQ(rule.breaks, c.breaks);
        // Checked in the cases without a break too. A speed measured after the collision was
        // resolved would be far lower and would miss the 10% tolerance.
        EXPECT_NEAR(rule.lastSpeed, c.closingSpeed, 0.1f * c.closingSpeed) << "the speed before the hit";
        if (c.hitterMass == 0.0f) {
            EXPECT_TRUE(std::isinf(rule.lastMass));
        } else {
            EXPECT_FLOAT_EQ(rule.lastMass, c.hitterMass);
        }
    }
}

TEST(CollisionEvents, TheContactDescribesTheOtherSideAndPointsTowardsTheReceiver) {
    Scene s;
    GameObject& wall = s.box("Wall", {0, 0, 0}, {1, 4, 4});
    auto& atWall = s.counter(wall);
    GameObject& ball = s.t.make("Ball");
    ball.transform().setPosition({-3, 0, 0});
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    RigidBody& rb = s.body(ball, 2.0f);
    // The ball touches when its centre reaches -1, two units on: a third of a second, or about 17
    // of the 40 steps.
    rb.setVelocity({6, 0, 0});
    auto& atBall = s.counter(ball);
    s.steps(40);
    ASSERT_EQ(atWall.collisionEnters, 1);
    ASSERT_EQ(atBall.collisionEnters, 1);
    const Collision& w = atWall.entered[0];
    EXPECT_EQ(w.otherObject, &ball);
    EXPECT_EQ(w.otherBody, &rb);
    EXPECT_EQ(w.own, wall.getComponent<BoxCollider>());
    EXPECT_GT(w.pointCount, 0u);
    EXPECT_NEAR(w.normal.x, 1.0f, 0.05f) << "from the ball towards the wall";
    EXPECT_NEAR(w.points[0].point.x, -0.5f, 0.1f);
    const Collision& b = atBall.entered[0];
    // The wall has a collider but no rigid body, so the ball is told of no other body.
    EXPECT_EQ(b.otherBody, nullptr);
    // Each side gets the same contact with the normal turned towards itself, so the sign is the
    // opposite of the wall's.
    EXPECT_NEAR(b.normal.x, -1.0f, 0.05f);
    EXPECT_GT(b.impulse, 0.0f);
    // The velocity is the other side's minus the receiver's own: 0 - 6 = -6.
    EXPECT_NEAR(b.relativeVelocity.x, -6.0f, 0.6f) << "the wall seen from the ball comes at it";
}

TEST(CollisionEvents, KinematicBodiesRestingOnEachOtherGiveNoContacts) {
    Scene s;
    s.world.setGravity({0, -9.81f, 0});
    GameObject& ground = s.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& atGround = s.counter(ground);
    GameObject& lower = s.box("Lower", {0, 0.5f, 0}, {1, 1, 1});
    s.body(lower).setKinematic(true);
    auto& atLower = s.counter(lower);
    // Its underside is at 0.95 and the lower box's top at 1, so the shapes do overlap and only the
    // kinematic rule keeps the contact silent.
    GameObject& upper = s.box("Upper", {0, 1.45f, 0}, {1, 1, 1}); // slightly sunk into the lower one
    s.body(upper).setKinematic(true);
    auto& atUpper = s.counter(upper);
    GameObject& loose = s.box("Loose", {5, 0.5f, 0}, {1, 1, 1});
    s.body(loose);
    auto& atLoose = s.counter(loose);
    s.steps(30);
    for (ContactCounter* c : {&atLower, &atUpper})
        EXPECT_EQ(c->collisionEnters + c->collisionStays, 0);
    EXPECT_EQ(atLoose.collisionEnters, 1) << "a dynamic body on the ground does touch";
    EXPECT_GT(atLoose.collisionStays, 20);
    // This one is the loose box; the lower kinematic box also rests on the ground and must add
    // nothing.
    EXPECT_EQ(atGround.collisionEnters, 1);
}

// Contacts of a pile gone to sleep are gathered without looking at every manifold again: they must still
// stay once a step, and who listens may change while no contact comes or goes.
TEST(CollisionEvents, RestingContactsGoOnStayingAndListenersThatComeAndGoHearThem) {
    Scene s;
    s.world.setGravity({0, -9.81f, 0});
    s.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& first = s.box("First", {0, 2, 0}, {1, 1, 1}); // they fall: their contacts begin later
    s.body(first);
    GameObject& second = s.box("Second", {3, 2, 0}, {1, 1, 1});
    s.body(second);
    auto& early = s.counter(first);
    s.steps(300);
    // The counts below say something about sleeping contacts only if everything really sleeps, so
    // the test stops here otherwise.
    ASSERT_EQ(s.world.awakeBodyCount(), 0) << "the crates should be asleep by now";
    const int staysBefore = early.collisionStays;
    s.steps(10);
    EXPECT_EQ(early.collisionStays, staysBefore + 10) << "asleep, still touching";

    auto& late = s.counter(second);
    s.steps(10);
    EXPECT_EQ(late.collisionEnters, 1) << "a listener added to a sleeping crate hears its contact enter";
    // The first of the ten steps gives the enter, the other nine a stay each.
    EXPECT_EQ(late.collisionStays, 9);
    EXPECT_EQ(early.collisionStays, staysBefore + 20);

    // The contact itself goes on while nobody on this crate listens. The next counter is a new
    // component starting from zero, so it must get its own enter, then four stays in five steps.
    second.removeComponent(late);
    s.steps(3);
    auto& again = s.counter(second);
    s.steps(5);
    EXPECT_EQ(again.collisionEnters, 1) << "heard again after nobody listened";
    EXPECT_EQ(again.collisionStays, 4);
    // The first crate's contact must run on undisturbed while listeners on the second one change.
    EXPECT_EQ(early.collisionEnters, 1);
    EXPECT_EQ(early.collisionExits, 0);
}

TEST(CollisionEvents, LayersSwitchedOffInTheSceneSettingsNeverTouch) {
    Scene s;
    auto& settings = s.t.make("Physics").addComponent<PhysicsSettings>();
    // The ground and the solid box keep the layer they were made with; only the ghost is moved to
    // layer 3, so the pair {0, 3} parts it from the ground alone.
    settings.ignoredLayerPairs = {{0, 3}};
    // Has to give the world gravity as well: the scene began with none, and both boxes are
    // expected to fall.
    settings.apply();
    s.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& ghost = s.box("Ghost", {0, 1, 0}, {1, 1, 1});
    ghost.setLayer(3);
    s.body(ghost);
    GameObject& solid = s.box("Solid", {3, 1, 0}, {1, 1, 1});
    s.body(solid);
    s.steps(50);
    // Resting on the ground the ghost would be at 0.5 like the solid box; below -1 it is clear of
    // the slab, whose underside is at -1, or well on its way through.
    EXPECT_LT(ghost.transform().position().y, -1.0f) << "falls through the ground";
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

} // namespace
} // namespace dig
