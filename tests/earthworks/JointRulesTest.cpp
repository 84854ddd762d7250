#include <gtest/gtest.h>

#include <string>

#include "earthworks/ExcavatorControl.h"
#include "earthworks/JointStep.h"
#include "earthworks/EarthworksSite.h"
#include "platform/input/InputAxes.h"

namespace dig {
namespace {

using joints::EulerAxis;

TEST(JointRules, AxisValuesRoundToTheNearestDirectionWithHalvesToEven) {
    struct Case {
        float axis;
        int direction;
    };
    const Case cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 0}, {0.51f, 1}, {0.99f, 1}, {1.0f, 1},
                          {-0.5f, 0}, {-0.51f, -1}, {-0.7f, -1}, {-1.0f, -1}};
    for (const Case& c : cases) EXPECT_EQ(joints::directionOf(c.axis), c.direction) << "axis " << c.axis;
}

TEST(JointRules, EulerComponentsReadAsSignedAngles) {
    struct Case {
        float raw, signedAngle;
    };
    const Case cases[] = {{0.0f, 0.0f}, {20.0f, 20.0f}, {180.0f, 180.0f}, {180.5f, -179.5f}, {320.0f, -40.0f},
                          {359.5f, -0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(joints::normalized(c.raw), c.signedAngle) << "raw " << c.raw;
}

// A joint is tested before it moves: it keeps stepping while the angle read at the start of the step is inside
// its limit, so it can stop up to one step past the limit. The step adds to the raw component, across 0/360.
TEST(JointRules, StepsTestBeforeTheMoveAndMayEndOneStepPastTheLimit) {
    struct Case {
        const char* what;
        float start;
        int direction;
        float step;
        int steps;
        float end; // signed angle after the steps
        bool movedLast;
    };
    const Case cases[] = {
        {"up to the limit and one step past it", 9.5f, 1, 0.8f, 5, 10.3f, false},
        {"exactly at the maximum holds", 10.0f, 1, 0.8f, 3, 10.0f, false},
        {"down past the minimum by one step", -9.9f, -1, 0.6f, 4, -10.5f, false},
        {"exactly at the minimum holds", -10.0f, -1, 0.4f, 2, -10.0f, false},
        {"across zero from below", -0.5f, 1, 0.8f, 1, 0.3f, true},
        {"across zero from above", 0.2f, -1, 0.4f, 1, -0.2f, true},
        {"idle direction holds", 3.0f, 0, 0.8f, 5, 3.0f, false},
        {"any other value holds", 3.0f, 2, 0.8f, 5, 3.0f, false},
    };
    for (const Case& c : cases) {
        test::TestRuntime t;
        Transform& joint = t.make("Joint").transform();
        joint.setLocalEulerAngles({c.start, 0.0f, 0.0f});
        bool moved = false;
        float read = 123.0f;
        for (int i = 0; i < c.steps; ++i) moved = joints::stepJoint(joint, EulerAxis::X, c.direction, c.step, -10.0f, 10.0f, read);
        EXPECT_NEAR(joints::angleOf(joint, EulerAxis::X), c.end, 1e-4f) << c.what;
        EXPECT_EQ(moved, c.movedLast) << c.what;
        if (c.direction != 1 && c.direction != -1) {
            EXPECT_EQ(read, 123.0f) << c.what << ": nothing is read";
        }
    }
}

// The excavator's own joints through its axes: step sizes per physics step and the overshoot at each limit.
TEST(JointRules, ExcavatorJointsStepByTheirOwnSizesAndOvershootOnce) {
    enum Part { Body, Boom, Arm, Bucket };
    struct Case {
        const char* axisName;
        float axis;
        Part part;
        float start;
        int steps;
        float end;
    };
    const Case cases[] = {
        {"execBody", 1.0f, Body, 0.0f, 10, 8.0f},      // 0.8 per step about y
        {"execBody", 0.51f, Body, 29.5f, 10, 30.3f},   // limit 30, one step past it
        {"execBody", -0.7f, Body, -29.9f, 10, -30.7f},
        {"execLBow", 1.0f, Boom, 0.0f, 10, 6.0f},      // 0.6 per step about x
        {"execLBow", 1.0f, Boom, 29.9f, 10, 30.5f},
        {"execArm", -1.0f, Arm, 0.0f, 10, -4.0f},      // 0.4 per step about x
        {"execArm", -1.0f, Arm, -29.9f, 10, -30.3f},
        {"execArm", 0.5f, Arm, 5.0f, 10, 5.0f},        // half a deflection is no move
        {"execHand", 1.0f, Bucket, 0.0f, 5, 10.0f},    // 2 per step about x
        {"execHand", -1.0f, Bucket, -29.0f, 5, -31.0f},
    };
    for (const Case& c : cases) {
        test::EarthworksSite s;
        GameObject& machine = s.make("Excavator");
        auto& ex = machine.addComponent<ExcavatorControl>();
        GameObject* parts[4];
        parts[Body] = &s.make("Body", &machine);
        parts[Boom] = &s.make("Boom", parts[Body]);
        parts[Arm] = &s.make("Arm", parts[Boom]);
        parts[Bucket] = &s.make("Bucket", parts[Arm]);
        ex.body = parts[Body];
        ex.lBow = parts[Boom];
        ex.arm = parts[Arm];
        ex.hand = parts[Bucket];
        ex.minBody = ex.minLBow = ex.minArm = ex.minHand = -30.0f;
        ex.maxBody = ex.maxLBow = ex.maxArm = ex.maxHand = 30.0f;
        const int component = c.part == Body ? 1 : 0;
        glm::vec3 e(0.0f);
        e[component] = c.start;
        parts[c.part]->transform().setLocalEulerAngles(e);
        s.steps(1);
        s.t.runtime().service<InputAxes>().setAxis(c.axisName, c.axis);
        s.steps(c.steps);
        const float got = joints::normalized(parts[c.part]->transform().localEulerAngles()[component]);
        EXPECT_NEAR(got, c.end, 1e-3f) << c.axisName << " " << c.axis << " from " << c.start;
    }
}

} // namespace
} // namespace dig
