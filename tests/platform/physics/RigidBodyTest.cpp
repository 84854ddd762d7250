/*
 * Checks how rigid bodies and colliders answer to code: frozen axes, switching between kinematic
 * and dynamic, pushes away from a point, scenery moved by hand, re-parenting and sleep. Most tests
 * build a scene, let it settle for some steps, change something and compare poses or velocities
 * with values worked out by hand. Gravity is on unless a test sets it to zero. Velocities are
 * often read straight after a push, before the next step, so pushes have to take effect at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsScene.h"

namespace dig {
namespace {

using Scene = test::PhysicsScene;

// Measures the turn away from no rotation, which is how the test's box begins. The quaternion is
// normalized first because glm::angle expects unit length.
float angleFromStart(const GameObject& o) {
    return glm::degrees(glm::angle(glm::normalize(o.transform().rotation())));
}

TEST(RigidBodies, FreezeConstraintsHoldUnderAnOffCentreImpact) {
    struct Case {
        const char* what;
        // Flags joined with |, so position axes and rotation can be frozen together.
        int freeze;
        bool xMoves;
        bool turns;
    };
    const Case cases[] = {
        {"nothing frozen", Freeze::none, true, true},
        {"x position and every rotation", Freeze::positionX | Freeze::rotation, false, false},
        {"rotation only", Freeze::rotation, true, false},
        {"everything", Freeze::all, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.world.setGravity(glm::vec3(0.0f));
        GameObject& target = s.box("Target", {0, 0, 0}, {1, 2, 1});
        RigidBody& rb = s.body(target, 2.0f);
        rb.setConstraints(c.freeze);
        GameObject& ball = s.t.make("Ball");
        ball.transform().setPosition({-3, 0.7f, 0.3f}); // hits above the centre, a little to the side
        ball.addComponent<SphereCollider>().setRadius(0.3f);
        // Ten times the target's mass and fast, so that an axis left free moves clearly and a
        // frozen one has a real load to hold against.
        s.body(ball, 20.0f).setVelocity({10, 0, 0});
        s.steps(60);
        const glm::vec3 at = target.transform().position();
        if (c.xMoves) {
            EXPECT_GT(at.x, 0.5f);
        } else {
            EXPECT_NEAR(at.x, 0.0f, 1e-5f);
        }
        if (c.turns) {
            EXPECT_GT(angleFromStart(target), 5.0f);
        } else {
            EXPECT_NEAR(angleFromStart(target), 0.0f, 0.01f);
        }
        // The checks above cover only x and the rotation; with everything frozen, y and z must not
        // move either.
        if (c.freeze == Freeze::all) {
            EXPECT_NEAR(glm::length(at), 0.0f, 1e-5f);
        }
    }
}

TEST(RigidBodies, KinematicAndConstraintsChangeMidSimulation) {
    Scene s;
    GameObject& crate = s.box("Crate", {0, 20, 0}, {1, 1, 1});
    RigidBody& rb = s.body(crate);
    s.steps(20);
    // 20 steps are 0.4 s, in which a fall at 9.81 covers about 0.8, enough to pass below 19.5.
    const float falling = crate.transform().position().y;
    ASSERT_LT(falling, 19.5f);

    rb.setConstraints(Freeze::all);
    s.steps(20);
    // Compared as equal, not just near: a frozen body may not even creep.
    EXPECT_FLOAT_EQ(crate.transform().position().y, falling) << "frozen in the air";

    rb.setConstraints(Freeze::none);
    s.steps(10);
    const float released = crate.transform().position().y;
    EXPECT_LT(released, falling);

    rb.setKinematic(true);
    s.steps(20);
    EXPECT_FLOAT_EQ(crate.transform().position().y, released) << "kinematic: only code moves it";
    // The next step must take this pose over from the transform and not write the body's old one
    // back.
    crate.transform().setPosition({2, 15, 0});
    s.steps(1);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 15.0f);

    rb.setKinematic(false);
    s.steps(10);
    EXPECT_LT(crate.transform().position().y, 15.0f);
    // Falls from the place code put it, not from where it was when it became kinematic.
    EXPECT_FLOAT_EQ(crate.transform().position().x, 2.0f);
}

TEST(RigidBodies, ABodyLetGoByCodeKeepsThePushGivenInTheSameBreath) {
    // A structure chunk breaks loose: it stops being kinematic and is pushed away at once.
    Scene s;
    s.world.setGravity(glm::vec3(0.0f));
    GameObject& chunk = s.box("Chunk", {2, 0, 0}, {0.5f, 0.5f, 0.5f});
    RigidBody& rb = s.body(chunk, 2.0f);
    rb.setKinematic(true);
    s.steps(5);
    rb.setKinematic(false);
    // No step runs between letting go and pushing, so the body must already count with its real
    // mass: an impulse of 6 on mass 2 gives a velocity of 3.
    rb.pushAwayFrom({0, 0, 0}, 6.0f, 0.0f, 0.0f, PushKind::Impulse);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-4f);
    s.steps(10);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-3f);
    // Ten steps of 0.02 s at 3 units a second add 0.6, so the chunk ends at 2.6.
    EXPECT_NEAR(chunk.transform().position().x, 2.0f + 3.0f * 10 * Scene::step, 1e-3f);
}

TEST(RigidBodies, AnExplosionPushesAwayFromItsPoint) {
    Scene s;
    s.world.setGravity(glm::vec3(0.0f));
    const glm::vec3 centre(1, 1, 1);
    const glm::vec3 offsets[] = {{2, 0, 0}, {-2, 0, 0}, {0, 0, 3}, {0, -2, 0}, {1.5f, 1.5f, -1.5f}};
    std::vector<RigidBody*> bodies;
    for (const glm::vec3& d : offsets) {
        GameObject& o = s.box("B", centre + d, {0.5f, 0.5f, 0.5f});
        bodies.push_back(&s.body(o, 2.0f));
    }
    s.steps(1);
    for (RigidBody* b : bodies) b->pushAwayFrom(centre, 10.0f, 0.0f, 0.0f, PushKind::Impulse);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 v = bodies[i]->velocity();
        // A dot product over 0.999 allows less than 3 degrees between the push and the line from
        // the centre.
        EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(offsets[i])), 0.999f);
        // Impulse 10 on mass 2 gives 5 for each body, though they stand between 2 and 3 units
        // away.
        EXPECT_NEAR(glm::length(v), 5.0f, 1e-3f) << "radius 0: full push whatever the distance";
    }
}

TEST(RigidBodies, AnExplosionRadiusFadesThePushAndTheModifierLifts) {
    Scene s;
    s.world.setGravity(glm::vec3(0.0f));
    RigidBody& near = s.body(s.box("Near", {1, 0, 0}, {0.5f, 0.5f, 0.5f}));
    RigidBody& far = s.body(s.box("Far", {3, 0, 0}, {0.5f, 0.5f, 0.5f}));
    RigidBody& out = s.body(s.box("Out", {5, 0, 0}, {0.5f, 0.5f, 0.5f}));
    RigidBody& lifted = s.body(s.box("Lifted", {0, 0, 2}, {0.5f, 0.5f, 0.5f}));
    s.steps(1);
    // The push fades linearly over the radius of 4: at distance 1 it keeps 1 - 1/4 = 0.75, at 3 it
    // keeps 0.25, and at 5 nothing is left. With mass 1 the velocity equals the impulse.
    for (RigidBody* b : {&near, &far, &out}) b->pushAwayFrom({0, 0, 0}, 10.0f, 4.0f, 0.0f, PushKind::Impulse);
    lifted.pushAwayFrom({0, 0, 0}, 10.0f, 0.0f, 2.0f, PushKind::Impulse);
    EXPECT_NEAR(near.velocity().x, 10.0f * 0.75f, 1e-3f);
    EXPECT_NEAR(far.velocity().x, 10.0f * 0.25f, 1e-3f);
    EXPECT_EQ(out.velocity(), glm::vec3(0.0f)) << "beyond the radius";
    // The body is level with the centre, so without the modifier it would get no upward speed at
    // all. More than half the speed going up means a rise steeper than 30 degrees.
    EXPECT_GT(lifted.velocity().y, 0.5f * glm::length(lifted.velocity()));
    EXPECT_GT(lifted.velocity().z, 0.0f);
}

TEST(Colliders, StaticSceneryMovedByCodeCarriesABodyAlong) {
    Scene s;
    GameObject& lift = s.box("Lift", {0, 0, 0}, {4, 0.5f, 4});
    GameObject& crate = s.box("Crate", {0, 0.75f, 0}, {1, 1, 1});
    s.body(crate);
    s.steps(100); // settles, maybe sleeps
    const float rest = crate.transform().position().y;
    for (int i = 0; i < 50; ++i) {
        // The lift has no body; only its transform moves, 50 times 0.02 for a rise of 1. If the
        // crate has fallen asleep, it has to be woken or it would be left behind.
        lift.transform().translate({0, 0.02f, 0}, Space::World);
        s.steps(1);
    }
    s.steps(10);
    EXPECT_NEAR(crate.transform().position().y, rest + 1.0f, 0.05f);
}

TEST(Colliders, FollowTheirObjectWhenReParentedOntoAMovingBody) {
    Scene s;
    s.ground();
    GameObject& cart = s.box("Cart", {0, 5, 0}, {2, 1, 2});
    s.body(cart, 10.0f);
    GameObject& sign = s.box("Sign", {10, 3, 0}, {0.5f, 0.5f, 0.5f});
    // Lets the sign enter the world as static scenery first, so that the re-parenting has
    // something to move over.
    s.steps(2);
    sign.transform().setParent(&cart.transform(), false);
    sign.transform().setLocalPosition({0, 1, 0});
    s.steps(100);
    const glm::vec3 at = sign.transform().position();
    // The cart is 1 high and rests with its centre at 0.5; the sign sits 1 above that.
    EXPECT_NEAR(at.y, 1.5f, 0.1f) << "the sign rides on the cart that came to rest on the ground";
    const auto hit = s.world.raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &sign);
    EXPECT_EQ(hit->body, cart.getComponent<RigidBody>()) << "it is part of the cart's body now";
    // The ray runs from y 8 down to y 2, through the sign's old place at 3, and ends above the
    // ground, so it cannot hit that by mistake.
    EXPECT_FALSE(s.world.raycast({10, 8, 0}, {0, -1, 0}, 6.0f)) << "nothing is left where it was";
}

TEST(RigidBodies, BodiesSettleToSleepAndWakeWhenPushed) {
    Scene s;
    s.ground();
    GameObject& crate = s.box("Crate", {0, 0.6f, 0}, {1, 1, 1});
    RigidBody& rb = s.body(crate);
    // 4 seconds: time for the small drop of 0.1 and for the rest that Bullet wants before it puts
    // a body to sleep.
    s.steps(200);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_EQ(s.world.awakeBodyCount(), 0);
    rb.addVelocity({0, 0, 5});
    // Read before any step: the push itself must wake the body, since a sleeping one is not moved
    // by the simulation.
    EXPECT_FALSE(rb.isSleeping());
    s.steps(5);
    EXPECT_GT(crate.transform().position().z, 0.1f);
}

} // namespace
} // namespace dig
