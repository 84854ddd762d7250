/*
 * Drives an on-screen joystick through the whole pointer path, from PointerInput through the
 * interface to the named axes. The scene is built in code, and the UiInput service is requested
 * before the first pointer goes down. One finger stays down through all the cases, so each move
 * starts from the state the last one left.
 */
#include <gtest/gtest.h>

#include "platform/input/InputAxes.h"
#include "platform/input/Joystick.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

using test::TestRuntime;

TEST(OnScreenJoystick, AFingerSlidFromTheCentreSetsBothAxesInsideTheUnitCircle) {
    TestRuntime t;
    GameObject& stick = t.make("Joystick");
    auto& place = stick.addComponent<RectTransform>();
    // Measured from the middle of the canvas: 640 - 440 = 200 and 360 - 160 = 200.
    place.anchoredPosition = {-440, -160}; // centred at canvas (200, 200)
    place.sizeDelta = {260, 260};
    stick.addComponent<Image>();
    auto& joystick = stick.addComponent<Joystick>();
    joystick.horizontalAxis = "execBody";
    joystick.verticalAxis = "execArm";
    GameObject& knob = t.make("Knob", &stick);
    joystick.handle = &knob.addComponent<RectTransform>();
    (void)t.runtime().service<UiInput>();
    auto& pointers = t.runtime().service<PointerInput>();
    auto& axes = t.runtime().service<InputAxes>();
    // Canvas y grows upwards and screen y downwards, hence the subtraction.
    auto at = [](float x, float y) { return glm::vec2(x, Canvas::kReferenceHeight - y); }; // canvas to screen

    struct Case {
        glm::vec2 to;
        float h, v;
    };
    // Full travel is 100 units here, so 50 to the right gives 0.5. The diagonal is 70.71 each way,
    // a length of 100, hence 0.7071 per axis. The last offset, (5, 3), is about 5.8 long and reads
    // zero.
    const Case cases[] = {
        {{250, 200}, 0.5f, 0.0f},         // half way right
        {{200, 100}, 0.0f, -1.0f},        // full down
        {{500, 200}, 1.0f, 0.0f},         // beyond the radius: held at full
        {{270.71f, 270.71f}, 0.7071f, 0.7071f}, // diagonal at full deflection
        {{205, 203}, 0.0f, 0.0f},         // inside the dead zone
    };
    // The press must land on the stick; after that the finger steers even at x = 500, outside the
    // 260-unit square.
    pointers.down(3, at(200, 200));
    for (const Case& c : cases) {
        pointers.move(3, at(c.to.x, c.to.y));
        EXPECT_NEAR(axes.axis("execBody"), c.h, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(axes.axis("execArm"), c.v, 1e-3f) << c.to.x << "," << c.to.y;
    }
    pointers.move(3, at(250, 200));
    EXPECT_NEAR(knob.getComponent<RectTransform>()->anchoredPosition.x, 50.0f, 1e-3f) << "the knob follows";
    pointers.down(4, at(900, 500)); // a second finger elsewhere does not steer
    pointers.up(4, at(900, 500));
    EXPECT_NEAR(axes.axis("execBody"), 0.5f, 1e-3f);
    // Both axes return to zero within this call, with no frame in between.
    pointers.up(3, at(250, 200));
    EXPECT_EQ(axes.axis("execBody"), 0.0f);
    EXPECT_EQ(axes.axis("execArm"), 0.0f);
}

} // namespace
} // namespace dig
