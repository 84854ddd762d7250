/*
 * Loads small JSON scenes into a test runtime, paints them into a UiBatch and checks the vertices
 * that come out, with no window involved. Tests find a quad by its index, which follows canvas
 * sort order and then the order of objects in the JSON, so adding or moving an element shifts the
 * numbers. The helpers turn raw vertex fields back into colour, position and size.
 */
#include <gtest/gtest.h>

#include "platform/input/HoldButton.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/Button.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

class UiPainterTest : public ::testing::Test {
protected:
    // Each call fills a new batch, so quad indices start at 0 again on a second paint of the same
    // scene.
    UiBatch paint() {
        UiBatch b;
        painter.paint(t.runtime(), 1.0f, b);
        return b;
    }
    // The quad whose first corner sits at this layout pixel (top-left origin), or nullptr.
    static glm::vec4 colorOf(const UiBatch& b, size_t quad) {
        // A quad owns four consecutive vertices, so quad 1 starts at vertex 4. The first corner
        // stands for the whole quad, and channels stored as 0 to 255 come back as 0 to 1.
        const UiVertex& v = b.vertices()[quad * 4];
        return glm::vec4(v.color[0], v.color[1], v.color[2], v.color[3]) / 255.0f;
    }
    static float centreY(const UiBatch& b, size_t quad) { // screen pixels, from the top
        float y = 0.0f;
        // Averaging the four corners gives the middle whatever order they are stored in.
        for (int i = 0; i < 4; ++i) y += b.vertices()[quad * 4 + i].position.y / 4.0f;
        return y;
    }
    static glm::vec2 sizeOf(const UiBatch& b, size_t quad) {
        // The shape's z and w hold half the width and height: 100 and 60 there mean a 200 x 120
        // quad.
        return glm::vec2(b.vertices()[quad * 4].shape.z, b.vertices()[quad * 4].shape.w) * 2.0f;
    }
    SpriteSheet sheet;
    UiPainter painter{sheet, nullptr};
    test::TestRuntime t;
};

TEST_F(UiPainterTest, HigherCanvasesAreDrawnLater) {
    t.loadJson(R"({"objects": [
      {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
        {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0, 1]}]}]},
      {"name": "Bottom", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [
        {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 1, 1]}]}]}]})");
    // Top comes first in the JSON, yet its sortOrder of 5 puts it after Bottom's -1, so blue is
    // quad 0 and red is quad 1.
    const UiBatch b = paint();
    ASSERT_EQ(b.quadCount(), 2u);
    EXPECT_EQ(colorOf(b, 0), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(colorOf(b, 1), glm::vec4(1, 0, 0, 1));
}

TEST_F(UiPainterTest, GroupAlphaAndSwitchedOffElements) {
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "RectTransform"}], "children": [
          {"name": "Pic", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 1, 1, 1]}]}]},
        {"name": "Gone", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Hidden", "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "RectTransform"}], "children": [
          {"name": "Pic2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})");
    const UiBatch b = paint();
    // Only Pic leaves a quad: an inactive object and a child of a group with zero alpha add
    // nothing to the batch.
    ASSERT_EQ(b.quadCount(), 1u);
    // The group's 0.5 multiplies the picture's alpha of 1. Half of 255 is no whole number, so the
    // stored byte gives about 0.498 or 0.502, hence the tolerance.
    EXPECT_NEAR(colorOf(b, 0).a, 0.5f, 0.01f);
}

TEST_F(UiPainterTest, FillAmountAndMethodReachTheQuad) {
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
          {"type": "Image", "sprite": "bar", "fillAmount": 0.25, "fillMethod": 0}]},
        {"name": "Ring", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
          {"type": "Image", "sprite": "circle", "fillAmount": 0.5, "fillMethod": 2}]}]}]})");
    const UiBatch b = paint();
    ASSERT_EQ(b.quadCount(), 2u);
    // The vertex carries the fill method plus one: method 0 arrives as 1 and method 2 as 3.
    EXPECT_EQ(b.vertices()[0].fill.x, 1.0f);
    EXPECT_FLOAT_EQ(b.vertices()[0].fill.y, 0.25f);
    // The corner radius is half the shorter side: 20 for the 400 x 40 bar, and 50 for the 100 x
    // 100 ring read at vertex 4, the start of the second quad.
    EXPECT_FLOAT_EQ(b.vertices()[0].style.x, 20.0f) << "a bar has round ends";
    EXPECT_EQ(b.vertices()[4].fill.x, 3.0f);
    EXPECT_FLOAT_EQ(b.vertices()[4].style.x, 50.0f) << "a circle is a disc";
}

TEST_F(UiPainterTest, ControlsLookPressedAndFaded) {
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Go", "components": [{"type": "RectTransform", "sizeDelta": [200, 120]},
          {"type": "Image", "sprite": "circle", "color": [0.2, 0.8, 0.3, 1]}, {"type": "Button"}]},
        {"name": "Locked", "components": [{"type": "RectTransform", "sizeDelta": [200, 120]},
          {"type": "Image", "sprite": "circle", "color": [0.2, 0.8, 0.3, 1]}, {"type": "Button", "interactable": false}]},
        {"name": "Hold", "components": [{"type": "RectTransform", "sizeDelta": [150, 150]},
          {"type": "Image", "color": [1, 0.5, 0, 1]}, {"type": "HoldButton"}]}]}]})");
    UiBatch b = paint();
    // Go and Locked give quads 0 and 1; Hold gives two, the lip as quad 2 and the face drawn over
    // it as quad 3.
    ASSERT_EQ(b.quadCount(), 4u) << "a hold button's plain picture is a button face on its lip";
    EXPECT_LT(centreY(b, 3), centreY(b, 2)) << "the face stands above its lip";
    // Copied out before the next paint replaces the batch, because the pressed look is compared
    // with these values.
    const glm::vec4 normal = colorOf(b, 0), locked = colorOf(b, 1);
    EXPECT_LT(locked.a, normal.a) << "a control that takes no input fades";
    // Green minus red measures how strong the colour is. The JSON colour has 0.8 - 0.2 = 0.6, and
    // a smaller gap means closer to grey.
    EXPECT_LT(locked.g - locked.r, normal.g - normal.r) << "and loses its colour";

    // Neither control gets a release, so both are still held down when the scene is painted again.
    t.runtime().find("Go")->getComponent<Button>()->pointerPressed(PointerEvent{});
    t.runtime().find("Hold")->getComponent<HoldButton>()->pointerPressed(PointerEvent{});
    b = paint();
    // 120 is the shorter side of Go's 200 x 120 rectangle, so a narrower disc has shrunk inside
    // it.
    EXPECT_LT(sizeOf(b, 0).x, 120.0f) << "the pressed circle shrinks";
    EXPECT_LT(colorOf(b, 0).g, normal.g);
    EXPECT_GT(centreY(b, 3), centreY(b, 2)) << "the held face sinks onto its lip";
}

// On a screen wider or taller than the layout, plain pictures that span the layout reach the window's edges.
TEST_F(UiPainterTest, PlainPicturesSpanningTheLayoutCrossTheBarsBesideIt) {
    // Each element tries one condition: Backdrop spans both axes, Road only the width, Card
    // neither, while Panel and Bar span both but have a sprite or a partial fill that keeps them
    // at layout size.
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0.5]}]},
        {"name": "Road", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
          "sizeDelta": [0, 80], "pivot": [0.5, 0]}, {"type": "Image"}]},
        {"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image"}]},
        {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image", "sprite": "rounded"}]},
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image", "fillAmount": 0.5}]}]}]})");
    struct Case {
        // Width of the bar on one side, so it counts twice: 160 gives 1280 + 2 * 160 = 1600, and
        // 120 gives 720 + 2 * 120 = 960. Road stays 80 high in the last case because it does not
        // span the height.
        glm::vec2 bars;
        glm::vec2 backdrop, road, card, panel, bar;
    };
    const Case cases[] = {
        {{0, 0}, {1280, 720}, {1280, 80}, {600, 400}, {1280, 720}, {1280, 720}},
        {{160, 0}, {1600, 720}, {1600, 80}, {600, 400}, {1280, 720}, {1280, 720}},   // a long phone
        {{0, 120}, {1280, 960}, {1280, 80}, {600, 400}, {1280, 720}, {1280, 720}},   // a tablet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bars " << c.bars.x << ", " << c.bars.y);
        UiBatch b;
        painter.paint(t.runtime(), 1.0f, b, c.bars);
        ASSERT_EQ(b.quadCount(), 5u);
        EXPECT_EQ(sizeOf(b, 0), c.backdrop);
        EXPECT_EQ(sizeOf(b, 1), c.road);
        EXPECT_EQ(sizeOf(b, 2), c.card);
        EXPECT_EQ(sizeOf(b, 3), c.panel) << "a shaped picture keeps its rounded corners on the layout";
        EXPECT_EQ(sizeOf(b, 4), c.bar) << "a partly filled picture keeps its length";
    }
}

TEST_F(UiPainterTest, UnknownSpritesAreReportedOnce) {
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Odd", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "dragon"}]}]}]})");
    (void)paint();
    (void)paint();
    // The scene was painted twice, so a count of 1 shows the second paint stayed silent. The
    // message names the object by its path.
    EXPECT_EQ(t.log().count("Image on Canvas/Odd: unknown sprite dragon"), 1);
}

} // namespace
} // namespace dig
