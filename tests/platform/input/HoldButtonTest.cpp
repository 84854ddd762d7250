/*
 * Exercises a button that acts for as long as something holds it, be it a finger or a key. The
 * fixture loads a scene in which two such buttons call a stub machine through their onPress and
 * onRelease lists, and one of them also drives an input axis. The tests press and release through
 * pointer events, the Keyboard service or by changing the panel above the buttons, then read the
 * stub's state and the axis.
 */
#include <gtest/gtest.h>

#include "platform/data/Reflect.h"
#include "platform/input/HoldButton.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// A stand-in machine with the hold-to-move pair's four operations.
class HoistStub : public Component {
public:
    // -1 while the down button is held, 1 while the up button is held, and 0 once either is let
    // go.
    int DownUpStat = 0;
    // Counts press calls of both directions but no releases, so a repeated onPress shows up even
    // when DownUpStat stays the same.
    int presses = 0;
    void DownPointerDown() {
        DownUpStat = -1;
        ++presses;
    }
    void DownPointerUp() { DownUpStat = 0; }
    void UpPointerDown() {
        DownUpStat = 1;
        ++presses;
    }
    void UpPointerUp() { DownUpStat = 0; }
};
// The scene text names the component and its methods as strings, so the names registered here must
// match those in the onPress and onRelease entries.
DIG_REGISTER_TYPE(HoistStub, t) {
    t.field("DownUpStat", &HoistStub::DownUpStat);
    t.method("DownPointerDown", &HoistStub::DownPointerDown);
    t.method("DownPointerUp", &HoistStub::DownPointerUp);
    t.method("UpPointerDown", &HoistStub::UpPointerDown);
    t.method("UpPointerUp", &HoistStub::UpPointerUp);
}

class HoldButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only Down has a key and an axis, so the keyboard and axis checks use it; Up shows that
        // the callbacks work with neither.
        t.loadJson(R"({"objects": [
            {"name": "Crane", "components": [{"type": "HoistStub"}]},
            {"name": "Panel", "components": [{"type": "CanvasGroup"}], "children": [
              {"name": "Down", "components": [{"type": "HoldButton", "key": "N", "axis": "Hoist", "axisValue": -1,
                "onPress": [{"object": "Crane", "component": "HoistStub", "method": "DownPointerDown"}],
                "onRelease": [{"object": "Crane", "component": "HoistStub", "method": "DownPointerUp"}]}]},
              {"name": "Up", "components": [{"type": "HoldButton",
                "onPress": [{"object": "Crane", "component": "HoistStub", "method": "UpPointerDown"}],
                "onRelease": [{"object": "Crane", "component": "HoistStub", "method": "UpPointerUp"}]}]}]}]})");
        crane = t.runtime().find("Crane")->getComponent<HoistStub>();
        down = t.runtime().find("Down")->getComponent<HoldButton>();
        up = t.runtime().find("Up")->getComponent<HoldButton>();
        t.frames(1);
    }
    // The id alone tells one finger from another, so a release must carry the id of its press.
    static PointerEvent finger(int id) {
        PointerEvent e;
        e.pointerId = id;
        return e;
    }
    float axis() { return t.runtime().service<InputAxes>().axis("Hoist"); }

    test::TestRuntime t;
    HoistStub* crane = nullptr;
    HoldButton* down = nullptr;
    HoldButton* up = nullptr;
};

TEST_F(HoldButtonTest, ActsForAsLongAsItIsHeld) {
    down->pointerPressed(finger(1));
    EXPECT_EQ(crane->DownUpStat, -1) << "at once, as the finger lands";
    EXPECT_EQ(axis(), -1.0f);
    // No event arrives during these frames: the button itself has to keep the hold.
    t.frames(30);
    EXPECT_EQ(crane->DownUpStat, -1) << "still held";
    down->pointerReleased(finger(1));
    EXPECT_EQ(crane->DownUpStat, 0);
    EXPECT_EQ(axis(), 0.0f);
}

TEST_F(HoldButtonTest, TwoFingersLetGoOnlyWhenBothLift) {
    down->pointerPressed(finger(1));
    down->pointerPressed(finger(2));
    // The second finger joins the running hold, so onPress is not called again.
    EXPECT_EQ(crane->presses, 1);
    down->pointerReleased(finger(1));
    EXPECT_EQ(crane->DownUpStat, -1);
    down->pointerReleased(finger(2));
    EXPECT_EQ(crane->DownUpStat, 0);
}

TEST_F(HoldButtonTest, TheKeyboardHoldsItToo) {
    auto& keys = t.runtime().service<Keyboard>();
    keys.press("N");
    // A key takes effect when a frame runs, whereas a pointer press acts within the call.
    t.frames(1);
    EXPECT_TRUE(down->held());
    EXPECT_EQ(crane->DownUpStat, -1);
    keys.release("N");
    t.frames(1);
    EXPECT_EQ(crane->DownUpStat, 0);
}

TEST_F(HoldButtonTest, SwitchingOffWhileHeldLetsGo) {
    up->pointerPressed(finger(3));
    ASSERT_EQ(crane->DownUpStat, 1);
    // No release event and no frame follow, so onRelease has to run inside this call.
    t.runtime().find("Panel")->setActive(false); // a hand-over hides the crane's controls
    EXPECT_EQ(crane->DownUpStat, 0) << "the hoist must not keep running";
}

TEST_F(HoldButtonTest, AGroupThatTakesNoInputBlocksPresses) {
    t.runtime().find("Panel")->getComponent<CanvasGroup>()->interactable = false;
    up->pointerPressed(finger(1));
    EXPECT_EQ(crane->presses, 0);
    EXPECT_FALSE(up->held());
    up->pointerReleased(finger(1));
    EXPECT_EQ(crane->DownUpStat, 0);
}

} // namespace
} // namespace dig
