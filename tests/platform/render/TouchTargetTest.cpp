/*
 * Walks the shipped scenes in build order and measures each object that has both a touch control
 * and a RectTransform. The layout rectangle's shorter side is held against one of two minimums,
 * chosen by what the control is. The scenes come from the source assets folder, so a layout edit
 * there can fail this test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/HoldButton.h"
#include "platform/input/Joystick.h"
#include "platform/input/TwoAxisStick.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// Children need big targets: phone guidance is 48 dp (about 9 mm), which on the 1280×720 layout is 72
// units; the controls a child uses all the time get 110 or more.
constexpr float kSmallestTarget = 72.0f;
constexpr float kSmallestMainControl = 110.0f;

// Component type decides first; otherwise a name containing "Next" or "Play", matched with case,
// raises an ordinary button to the larger minimum.
bool isMainControl(const GameObject& o) {
    if (o.getComponent<Joystick>() || o.getComponent<HoldButton>() || o.getComponent<TwoAxisStick>()) return true;
    const std::string& n = o.name();
    return n.find("Next") != std::string::npos || n.find("Play") != std::string::npos;
}

TEST(TouchTargets, EveryShippedControlIsBigEnoughForSmallFingers) {
    RuntimeConfig config = test::TestRuntime::defaults();
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    test::TestRuntime t(config);
    auto& scenes = t.runtime().scenes();
    scenes.loadBuildOrder(config.assetsDir);
    int controls = 0;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        scenes.switchNow(i);
        t.runtime().activeScene().visit(true, [&](const GameObject& o) {
            const bool control = o.getComponent<Button>() || o.getComponent<HoldButton>() ||
                                 o.getComponent<Joystick>() || o.getComponent<TwoAxisStick>();
            const auto* rt = o.getComponent<RectTransform>();
            if (!control || !rt) return true;
            ++controls;
            const glm::vec2 size = UiLayout::rectOf(*rt).size();
            const float need = isMainControl(o) ? kSmallestMainControl : kSmallestTarget;
            // A 200 x 100 button passes the 72 minimum, but named "PlayButton" it needs 110 and
            // fails on its height.
            EXPECT_GE(std::min(size.x, size.y), need)
                << scenes.buildOrder()[static_cast<size_t>(i)].name << ": " << o.path() << " is " << size.x << " x " << size.y;
            return true;
        });
    }
    // With no scenes or controls found, the loop would check nothing and pass, so a count is
    // required.
    EXPECT_GT(controls, 10) << "the shipped scenes have their menus and controls";
}

} // namespace
} // namespace dig
