/*
 * Checks what tweens write to their targets: positions, angles, scales, alphas, fill amounts and
 * text. Each test sets a starting state, starts tweens through the runtime's engine, steps frames
 * and reads the target back. The rotation tests look at the path as well as the end, and the
 * reveal tests compare the text after each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/TweenEngine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

class TweenValues : public ::testing::Test {
protected:
    test::TestRuntime t;
    GameObject& box = t.make("box");
    TweenEngine& tweens() { return t.runtime().tweens(); }
    // Euler angles read back from 0 to 360, so 350 becomes -10. That gives a swing through zero
    // one continuous scale to compare on.
    static float signedAngle(float a) { return a > 180.0f ? a - 360.0f : a; }
};

TEST_F(TweenValues, EachKindReachesItsEndValue) {
    GameObject& holder = t.make("holder");
    holder.transform().setPosition({5, 0, 0});
    // The parent is both moved and turned, so a world position written straight into the local one
    // would miss (1, 2, 3).
    holder.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& child = t.make("child", &holder);
    box.transform().setPosition({5, 0, 0});
    GameObject& ui = t.make("ui");
    auto& image = ui.addComponent<Image>();
    auto& group = ui.addComponent<CanvasGroup>();
    auto& rect = ui.addComponent<RectTransform>();
    auto& label = ui.addComponent<Text>();
    // Starts empty so that reaching 0.8 takes a real change in the fill.
    image.setFillAmount(0.0f);
    float value = 0.0f;

    tweens().move(child, {1, 2, 3}, 0.5f);
    tweens().moveLocalAxis(box, Axis::Y, 4.0f, 0.5f);
    tweens().scaleAxis(box, Axis::Z, 3.0f, 0.5f);
    tweens().fade(image, 0.5f, 0.5f);
    tweens().fill(image, 0.8f, 0.5f);
    tweens().fade(group, 0.0f, 0.5f);
    tweens().fade(label, 0.2f, 0.5f);
    tweens().anchorMove(rect, {-827.8f, 12.0f}, 0.5f);
    tweens().value(1.0f, 3.0f, 0.5f, [&](float v) { value = v; });
    // Runs 0.1 s past the end, so the values must also stay put once their tweens are over.
    t.seconds(0.6);

    const glm::vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.y, 2.0f, 1e-4f);
    EXPECT_NEAR(world.z, 3.0f, 1e-4f);
    EXPECT_EQ(box.transform().localPosition(), glm::vec3(5, 4, 0)); // one axis only
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1, 1, 3));
    EXPECT_FLOAT_EQ(image.alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.8f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FLOAT_EQ(label.alpha(), 0.2f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(-827.8f, 12.0f));
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenValues, RotationTakesTheShortWayThroughZero) {
    box.transform().setLocalEulerAngles({0, 0, 350});
    // From 350 to 10 the short way is 20 degrees up through zero; the long way would be 340
    // degrees down.
    tweens().rotateLocal(box, glm::vec3(0, 0, 10), 1.0f).ease(Ease::Linear);
    float last = -10.0f;
    for (int i = 0; i < 60; ++i) {
        t.frames(1);
        const float z = signedAngle(box.transform().localEulerAngles().z);
        EXPECT_GE(z, last - 1e-3f) << "frame " << i; // never swings back the long way
        EXPECT_LE(z, 10.0f + 1e-3f);
        last = z;
        // The thirtieth of 60 frames is halfway, and with linear easing halfway between -10 and 10
        // is 0.
        if (i == 29) {
            EXPECT_NEAR(z, 0.0f, 0.5f);
        }
    }
    EXPECT_EQ(box.transform().localEulerAngles(), glm::vec3(0, 0, 10));
}

TEST_F(TweenValues, RotationEndsOnTheExactEulerAnglesAsked) {
    // An equivalent triple would break joints that read their angles back.
    tweens().rotateLocal(box, glm::vec3(-82.12501f, -142.407f, -29.232f), 1.0f);
    t.seconds(1.0);
    const glm::vec3 e = box.transform().localEulerAngles();
    // Negative angles read back a full turn higher: -82.12501 becomes 277.87499.
    EXPECT_NEAR(e.x, 360.0f - 82.12501f, 1e-3f);
    EXPECT_NEAR(e.y, 360.0f - 142.407f, 1e-3f);
    EXPECT_NEAR(e.z, 360.0f - 29.232f, 1e-3f);
}

TEST_F(TweenValues, WorldRotationAccountsForTheParent) {
    GameObject& child = t.make("child", &box);
    box.transform().setLocalEulerAngles({0, 90, 0});
    tweens().rotate(child, glm::vec3(0, 45, 0), 0.5f);
    t.seconds(0.5);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. With
    // the parent at 90 degrees, the child's local turn has to be -45.
    const float d = std::abs(glm::dot(child.transform().rotation(), Transform::fromEuler({0, 45, 0})));
    EXPECT_NEAR(d, 1.0f, 1e-5f);
}

TEST_F(TweenValues, ShakeSwingsAndComesBackToWhereItWas) {
    box.transform().setLocalEulerAngles({0, 0, 30});
    tweens().shakeRotation(box, 0.5f, {0, 0, 10}, 2.0f).ease(Ease::Linear);
    float widest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        t.frames(1);
        // Records the largest distance from the resting 30 degrees, to either side.
        widest = std::max(widest, std::abs(signedAngle(box.transform().localEulerAngles().z) - 30.0f));
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_LE(widest, 10.0f + 1e-3f);
    // Compared exactly: the last frame must restore the start value itself, not a swing that has
    // nearly died out.
    EXPECT_EQ(box.transform().localEulerAngles(), glm::vec3(0, 0, 30));
}

TEST_F(TweenValues, RevealWritesCharactersOneByOneAndNeverSplitsATag) {
    auto& label = box.addComponent<Text>();
    tweens().reveal(label, "<b>Dig</b> <color=#ff0000>site</color>", 1.0f).ease(Ease::Linear);
    // Eight visible characters in one second, so each 0.125 s frame adds one. An opening tag
    // arrives with the character after it, a closing tag with the one before it.
    const char* expected[] = {
        "<b>D", "<b>Di", "<b>Dig</b>", "<b>Dig</b> ", "<b>Dig</b> <color=#ff0000>s",
        "<b>Dig</b> <color=#ff0000>si", "<b>Dig</b> <color=#ff0000>sit", "<b>Dig</b> <color=#ff0000>site</color>",
    };
    for (const char* e : expected) {
        t.runtime().frame(0.125f);
        EXPECT_EQ(label.text, e);
    }
}

TEST_F(TweenValues, RevealWritesOverTheOldText) {
    auto& label = box.addComponent<Text>();
    label.setText("Hello world");
    tweens().reveal(label, "Hi", 1.0f).ease(Ease::Linear);
    t.runtime().frame(0.5f);
    // The reveal counts along the longer text. At 5 of 11 the first five old characters are gone,
    // "Hi" stands in their place and " world" is still to be overwritten.
    EXPECT_EQ(label.text, "Hi world"); // 5 of 11 characters through
    t.runtime().frame(0.5f);
    EXPECT_EQ(label.text, "Hi");
}

} // namespace
} // namespace dig
