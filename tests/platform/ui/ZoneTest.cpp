#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Reflect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Zone2D.h"
#include "support/TestRuntime.h"

namespace dig {

/// Logs "<object> entered|left <other>" for its zone events.
class ZoneLog : public Component {
public:
    void zoneEntered(GameObject& other) override { runtime().log().write(object().name() + " entered " + other.name()); }
    void zoneExited(GameObject& other) override { runtime().log().write(object().name() + " left " + other.name()); }
};

DIG_REGISTER_TYPE(ZoneLog, t) {}

namespace {

using test::TestRuntime;
using Lines = std::vector<std::string>;

GameObject& zoneAt(TestRuntime& t, const std::string& name, float x, bool trigger) {
    GameObject& o = t.make(name);
    auto& r = o.addComponent<RectTransform>();
    r.anchoredPosition = {x, 0};
    r.sizeDelta = {100, 100};
    o.addComponent<Zone2D>().isTrigger = trigger;
    o.addComponent<ZoneLog>();
    return o;
}

TEST(UiZones, OverlapsWithATriggerAreToldToBothSidesOnceWhenTheyBeginAndEnd) {
    TestRuntime t;
    zoneAt(t, "Centre", 0, true);
    GameObject& button = zoneAt(t, "Button", 300, false);
    zoneAt(t, "Other", 300, false); // two plain zones never meet
    t.frames(1);
    EXPECT_TRUE(t.log().captured().empty());

    button.getComponent<RectTransform>()->anchoredPosition.x = 50;
    t.frames(3);
    EXPECT_EQ(t.log().captured(), (Lines{"Centre entered Button", "Button entered Centre"}));
    t.log().clearCapture();

    button.getComponent<RectTransform>()->anchoredPosition.x = 200;
    t.frames(1);
    EXPECT_EQ(t.log().captured(), (Lines{"Centre left Button", "Button left Centre"}));
    t.log().clearCapture();

    button.getComponent<RectTransform>()->anchoredPosition.x = 0;
    t.frames(1);
    t.log().clearCapture();
    button.setActive(false); // switching off leaves at once
    EXPECT_EQ(t.log().captured(), (Lines{"Centre left Button"}));
    t.log().clearCapture();
    button.setActive(true);
    t.frames(1);
    EXPECT_EQ(t.log().captured(), (Lines{"Centre entered Button", "Button entered Centre"}));
}

} // namespace
} // namespace dig
