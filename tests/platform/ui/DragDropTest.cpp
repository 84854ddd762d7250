/*
 * Plays drags and hit tests on a canvas and checks which element receives them. DragPiece accepts
 * drags and DropCatcher records what lands on it; the Board fixture builds the canvas, places
 * square elements and turns two points into a full press, move and release. The last test leaves
 * pointers aside and checks the layout arithmetic for placing a piece under a scaled parent.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/Reflect.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "support/TestRuntime.h"

namespace dig {

/// A drop target that notes who was dropped on it.
class DropCatcher : public Component, public PointerReceiver {
public:
    std::string last;
    // Notes "?" when the event carries no dragged object, so such a drop differs from no drop at
    // all, which leaves the string empty.
    void droppedOn(const PointerEvent& e) override { last = e.dragged ? e.dragged->name() : "?"; }
};

DIG_REGISTER_TYPE(DropCatcher, t) {}

/// A piece that drags and switches its image's hit-test off while dragged.
class DragPiece : public Component, public PointerReceiver {
public:
    [[nodiscard]] bool receivesDrags() const override { return true; }
    // The object needs an Image, since the result is used at once. Nothing here switches the
    // hit-test back on, so the piece cannot be picked up again by its image.
    void dragStarted(const PointerEvent&) override { getComponent<Image>()->raycastTarget = false; }
};

DIG_REGISTER_TYPE(DragPiece, t) {}

namespace {

struct Board : ::testing::Test {
    test::TestRuntime t;
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = &t.make("Canvas");
        canvas->addComponent<Canvas>();
        auto& r = canvas->addComponent<RectTransform>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        t.runtime().service<UiInput>();
    }
    // Positions are offsets from the parent's centre: on the canvas (0, 0) is screen point (640,
    // 360) and (300, 0) is (940, 360). Without a parent the element goes on the canvas.
    GameObject& element(const std::string& name, glm::vec2 at, GameObject* parent = nullptr,
                        bool image = true) {
        GameObject& o = t.make(name, parent ? parent : canvas);
        auto& r = o.addComponent<RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = {100, 100};
        if (image) o.addComponent<Image>();
        return o;
    }
    void drag(glm::vec2 from, glm::vec2 to) {
        auto& p = t.runtime().service<PointerInput>();
        p.down(0, from);
        // Moves in two steps, a short one and then the long one, so the drag is under way before
        // the finger lifts.
        p.move(0, from + glm::vec2(20, 0));
        p.move(0, to);
        p.up(0, to);
    }
};

TEST_F(Board, AReceiverWhoseImageIsNotHitTestableTakesNoHits) {
    GameObject& piece = element("Piece", {0, 0});
    piece.addComponent<DragPiece>();
    auto& ui = t.runtime().service<UiInput>();
    EXPECT_EQ(ui.hitTest({640, 360}), &piece);
    piece.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.hitTest({640, 360}), nullptr);
    GameObject& bare = element("Bare", {0, 0}, nullptr, false);
    bare.addComponent<DropCatcher>();
    EXPECT_EQ(ui.hitTest({640, 360}), &bare) << "a receiver without an image still takes hits";
}

TEST_F(Board, APieceDraggedOverAZoneIsDroppedOnItsReceiverEvenThroughAPlainChildImage) {
    GameObject& zone = element("Zone", {300, 0});
    auto& catcher = zone.addComponent<DropCatcher>();
    // Covers the whole zone and has no receiver of its own, so the drop has to climb to the parent
    // to be noted.
    element("Picture", {0, 0}, &zone);
    GameObject& piece = element("Piece", {-300, 0});
    piece.addComponent<DragPiece>();
    drag({340, 360}, {940, 360});
    EXPECT_EQ(catcher.last, "Piece");
}

TEST_F(Board, TheAnchoredPositionThatPutsAPivotOnAPointAllowsForAScaledParent) {
    GameObject& panel = element("Panel", {100, 50});
    panel.transform().setLocalScale({2, 2, 1});
    GameObject& piece = element("Piece", {10, 10}, &panel);
    auto& rect = *piece.getComponent<RectTransform>();
    const glm::vec2 point{900, 500};
    // The panel's centre is at (740, 410), which leaves (160, 90) to the point. The scale of 2
    // halves that to an anchored position of (80, 45).
    rect.anchoredPosition = UiLayout::anchoredPositionAt(rect, point);
    EXPECT_NEAR(glm::distance(UiLayout::pivotOf(rect), point), 0.0f, 1e-3f);
    // The pivot was left alone and lies in the middle, so the rectangle's centre must land on the
    // same point.
    EXPECT_NEAR(glm::distance(UiLayout::rectOf(rect).centre(), point), 0.0f, 1e-3f);
}

} // namespace
} // namespace dig
