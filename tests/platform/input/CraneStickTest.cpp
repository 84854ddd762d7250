/*
 * Checks that a crane stick turns a push into full travel on at most one axis. The first test
 * gives hand-made offsets straight to the deflection method. The second loads a canvas with a
 * stick and a knob, hands pointer events to the stick and reads the outcome from the InputAxes
 * service of the same runtime. Its events build on one another, so press, drags and release have
 * to stay in that order.
 */
#include <gtest/gtest.h>

#include "platform/input/CraneStick.h"
#include "platform/input/InputAxes.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// A crane part moves only at exactly ±1, so a push that gets past a generous threshold must read full travel.
TEST(CraneStick, SnapsToFullTravelPastTheThresholdOneAxisAtATime) {
    CraneStick s;
    s.radius = 100;
    // Together with the radius this puts the threshold at 100 * 0.35 = 35 units. It is measured on
    // the larger component, not on the length: {34, 10} is about 35.4 long and still reads zero.
    s.snapFrom = 0.35f;
    s.horizontalAxis = "H";
    s.verticalAxis = "V";
    struct Case {
        const char* name;
        glm::vec2 offset;
        glm::vec2 expected;
    } cases[] = {
        {"centre", {0, 0}, {0, 0}},
        {"short of the threshold", {34, 10}, {0, 0}},
        {"at the threshold", {35, 0}, {1, 0}},
        {"most of the way", {99, 20}, {1, 0}},
        {"beyond the rim", {-400, 30}, {-1, 0}},
        {"mostly down", {-30, -60}, {0, -1}},
        {"up", {10, 80}, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.deflection(c.offset), c.expected) << c.name;
    s.verticalAxis = "";
    // The vertical part is larger, yet horizontal wins because its 40 units clear the threshold of
    // 35 without help.
    EXPECT_EQ(s.deflection({40, 90}), glm::vec2(1, 0)) << "an axis without a name never wins the push";
}

TEST(CraneStick, WritesExactlyFullTravelAndResetsOnRelease) {
    test::TestRuntime t;
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Stick", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1000, 200],
           "sizeDelta": [220, 220]},
          {"type": "CraneStick", "horizontalAxis": "SCranRotateHor", "verticalAxis": "SCranRotateVer",
           "radius": 90, "handle": "Canvas/Stick/Knob"}],
         "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [90, 90]}]}]}]}]})");
    auto* stick = t.runtime().find("Stick")->getComponent<CraneStick>();
    auto& axes = t.runtime().service<InputAxes>();
    PointerEvent e;
    e.pointerId = 1;
    // The stick's centre is at canvas (1000, 200), so the push is (50, 5), and 50 / 90 is about
    // 0.56 of the radius.
    e.position = UiLayout::canvasToScreen({1000 + 50, 200 + 5}); // a little over half way right
    stick->pointerPressed(e);
    EXPECT_EQ(axes.axis("SCranRotateHor"), 1.0f);
    EXPECT_EQ(axes.axis("SCranRotateVer"), 0.0f);
    EXPECT_EQ(t.runtime().find("Knob")->getComponent<RectTransform>()->anchoredPosition, glm::vec2(90, 0))
        << "the knob jumps to the rim to show full travel";
    e.position = UiLayout::canvasToScreen({1000 + 10, 200});
    stick->dragged(e);
    EXPECT_EQ(axes.axis("SCranRotateHor"), 0.0f) << "back near the centre";
    // The same press goes on: 70 / 90 to the left is far enough to snap the axis to the other end
    // without lifting first.
    e.position = UiLayout::canvasToScreen({1000 - 70, 200});
    stick->dragged(e);
    EXPECT_EQ(axes.axis("SCranRotateHor"), -1.0f);
    stick->pointerReleased(e);
    EXPECT_EQ(axes.axis("SCranRotateHor"), 0.0f);
    EXPECT_FALSE(stick->held());
}

} // namespace
} // namespace dig
