/*
 * Tests a touch stick in two halves. The first works on a bare stick and checks how a finger's
 * offset from the centre becomes a deflection per axis. The second loads the stick from JSON and
 * hands pointer events straight to the component, then reads the result from the shared InputAxes
 * service and from the knob's position. One pointer id presses and releases the stick; another id
 * tries to drag it in between.
 */
#include <gtest/gtest.h>

#include "platform/input/InputAxes.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/TwoAxisStick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// The cranes move only at full deflection (their mapping truncates), so the stick must reach exactly ±1
// along one axis however the finger wanders on the other.
TEST(TwoAxisStick, DeflectionPerAxis) {
    TwoAxisStick s;
    s.radius = 100;
    s.deadZone = 0.15f;
    s.oneAxisAtATime = false;
    struct Case {
        // With radius 100, {250, 30} becomes 2.5 and 0.3; x is clamped to 1 and y stays 0.3, so
        // each axis is limited by itself and not by the vector's length. {10, -14} gives 0.1 and
        // -0.14, both under the dead zone of 0.15, so both read zero. 0.99 stays 0.99: nothing
        // rounds it up to full.
        glm::vec2 offset;
        glm::vec2 expected;
    } cases[] = {
        {{0, 0}, {0, 0}},       {{100, 0}, {1, 0}},      {{250, 30}, {1, 0.3f}}, {{-300, -300}, {-1, -1}},
        {{10, -14}, {0, 0}},    {{99, 0}, {0.99f, 0}},   {{0, -160}, {0, -1}},
    };
    for (const Case& c : cases) {
        const glm::vec2 v = s.deflection(c.offset);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.offset.x << "," << c.offset.y;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.offset.x << "," << c.offset.y;
    }
    s.oneAxisAtATime = true;
    EXPECT_EQ(s.deflection({250, 30}), glm::vec2(1, 0)) << "only the larger deflection counts";
    // Here -0.2 is beyond the dead zone, yet it is dropped because -1.2 on the other axis is
    // larger; that one is then clamped to -1.
    EXPECT_EQ(s.deflection({-20, -120}), glm::vec2(0, -1));
}

TEST(TwoAxisStick, WritesItsAxesAndResetsOnRelease) {
    test::TestRuntime t;
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Stick", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1000, 200],
           "sizeDelta": [220, 220]},
          {"type": "TwoAxisStick", "horizontalAxis": "SCranRotateHor", "verticalAxis": "SCranRotateVer",
           "radius": 90, "handle": "Canvas/Stick/Knob"}],
         "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [90, 90]}]}]}]}]})");
    auto* stick = t.runtime().find("Stick")->getComponent<TwoAxisStick>();
    auto& axes = t.runtime().service<InputAxes>();
    PointerEvent e;
    e.pointerId = 2;
    e.position = UiLayout::canvasToScreen({1000 + 150, 200 + 20}); // far right of the centre
    stick->pointerPressed(e);
    EXPECT_EQ(axes.axis("SCranRotateHor"), 1.0f);
    EXPECT_EQ(axes.axis("SCranRotateVer"), 0.0f);
    // The finger is 150 from the centre, but the knob stops at the radius of 90.
    EXPECT_EQ(t.runtime().find("Knob")->getComponent<RectTransform>()->anchoredPosition, glm::vec2(90, 0));
    PointerEvent other = e;
    other.pointerId = 5;
    // Straight below the centre by more than the radius: were this pointer accepted, the vertical
    // axis would read -1.
    other.position = UiLayout::canvasToScreen({1000, 200 - 200});
    stick->dragged(other);
    EXPECT_EQ(axes.axis("SCranRotateVer"), 0.0f) << "a second finger does not take over";
    stick->pointerReleased(e);
    EXPECT_EQ(axes.axis("SCranRotateHor"), 0.0f);
    EXPECT_FALSE(stick->held());
}

} // namespace
} // namespace dig
