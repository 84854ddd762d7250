/*
 * Feeds fingers into PointerInput and checks which elements hear them, in what order, and what
 * follows: clicks, drops, sliding rows and press sounds. The Screen fixture builds a canvas whose
 * elements carry an image and a PointerLog, so a test can compare the log with the expected lines.
 * Points pass through screen(), because layout counts y from the bottom and pointers count it from
 * the top. ClickCounter stands at the far end of a button's event list and shows whether the
 * button really fired.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/data/Reflect.h"
#include "platform/input/HoldButton.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SlidingRow.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "support/TestRuntime.h"

namespace dig {

/// Logs every pointer and drag hook it hears as "<object> <hook>".
class PointerLog : public Component {
public:
    void pointerPressed(const PointerEvent&) override { note("pressed"); }
    void pointerReleased(const PointerEvent&) override { note("released"); }
    void pointerClicked(const PointerEvent&) override { note("clicked"); }
    void dragStarted(const PointerEvent&) override { note("dragStarted"); }
    void dragEnded(const PointerEvent&) override { note("dragEnded"); }
    void droppedOn(const PointerEvent&) override { note("droppedOn"); }

private:
    // All hooks write to the runtime's one log, so the order of calls across different objects can
    // be checked too.
    void note(const char* hook) { runtime().log().write(object().name() + " " + hook); }
};

DIG_REGISTER_TYPE(PointerLog, t) {}

/// Counts the calls a button's event list makes.
class ClickCounter : public Component {
public:
    int hits = 0;
    void hit() { ++hits; }
};

// The event list finds the method by this text, so it must match the name used when a test adds an
// entry to onClick.
DIG_REGISTER_TYPE(ClickCounter, t) { t.method("hit", &ClickCounter::hit); }

namespace {

using test::TestRuntime;
using Lines = std::vector<std::string>;

struct Screen : ::testing::Test {
    TestRuntime t;
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = &t.make("Canvas");
        canvas->addComponent<Canvas>();
        auto& r = canvas->addComponent<RectTransform>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    }
    /// An element centred at canvas point (x, y) (origin bottom-left), `w`×`h`, with an image.
    GameObject& element(const std::string& name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject& o = t.make(name, parent ? parent : canvas);
        auto& r = o.addComponent<RectTransform>();
        // Anchoring to the parent's bottom-left corner makes the anchored position a plain canvas
        // point. Under another parent, the point counts from that parent's corner.
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        o.addComponent<Image>();
        o.addComponent<PointerLog>();
        return o;
    }
    PointerInput& pointers() { return t.runtime().service<PointerInput>(); }
    // Screen points have their origin top-left.
    static glm::vec2 screen(float x, float y) { return {x, Canvas::kReferenceHeight - y}; }
};

TEST_F(Screen, ElementRectanglesFollowAnchorsPivotAndTheScaleOfEveryParent) {
    GameObject& panel = element("Panel", {640, 360}, {400, 200});
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject& corner = t.make("Corner", &panel);
    auto& r = corner.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {1, 1}; // the panel's top-right corner
    // The pivot is the element's own top-right corner, so that corner sits on the anchor and the
    // element extends left and down from (740, 410).
    r.pivot = {1, 1};
    r.sizeDelta = {100, 50};
    const UiRect rect = UiLayout::rectOf(r);
    // The panel is 200×100 on screen around (640, 360); the corner element is 50×25 inside its top right.
    EXPECT_NEAR(rect.max.x, 740, 1e-3);
    EXPECT_NEAR(rect.max.y, 410, 1e-3);
    EXPECT_NEAR(rect.min.x, 690, 1e-3);
    EXPECT_NEAR(rect.min.y, 385, 1e-3);
}

TEST_F(Screen, ATapIsPressReleaseAndClickOnTheTopmostElement) {
    element("Back", {640, 360}, {400, 400});
    // Overlapping elements of one canvas are hit in reverse order of making, so this one covers
    // the middle of the one before it.
    element("Front", {640, 360}, {100, 100});
    pointers().down(1, screen(640, 360));
    // The finger drifts about 5 units between press and release, which still counts as a tap.
    pointers().up(1, screen(645, 362));
    EXPECT_EQ(t.log().captured(), (Lines{"Front pressed", "Front released", "Front clicked"}));
    t.log().clearCapture();
    pointers().down(1, screen(500, 360)); // only the back one is there
    pointers().up(1, screen(500, 360));
    EXPECT_EQ(t.log().captured(), (Lines{"Back pressed", "Back released", "Back clicked"}));
}

TEST_F(Screen, AFingerThatSlidesAwayDragsInsteadOfClicking) {
    element("Piece", {300, 300}, {100, 100});
    element("Target", {700, 300}, {100, 100});
    pointers().down(2, screen(300, 300));
    pointers().move(2, screen(305, 300)); // within the slide threshold: still a tap
    pointers().move(2, screen(500, 300));
    // The release point picks the drop target, even though no move was sent there first. The piece
    // hears the release and the end of its drag before the target hears the drop, and there is no
    // click.
    pointers().up(2, screen(700, 300));
    EXPECT_EQ(t.log().captured(),
              (Lines{"Piece pressed", "Piece dragStarted", "Piece released", "Piece dragEnded", "Target droppedOn"}));
}

TEST_F(Screen, ButtonsFireTheirEventsOnlyWhileTheyTakeInput) {
    struct Case {
        bool interactable, componentOn, groupOpen;
        int clicks;
    };
    // The first case has all three switches on and must click; each of the others turns off one
    // switch, so a failure names the condition that was ignored.
    for (const Case c : {Case{true, true, true, 1}, Case{false, true, true, 0}, Case{true, false, true, 0},
                         Case{true, true, false, 0}}) {
        // Each case gets a runtime of its own, so no button or counter carries over from the case
        // before.
        TestRuntime run;
        GameObject& root = run.make("Root");
        root.addComponent<CanvasGroup>().interactable = c.groupOpen;
        GameObject& b = run.make("Button", &root);
        auto& r = b.addComponent<RectTransform>();
        r.sizeDelta = {200, 200};
        auto& button = b.addComponent<Button>();
        button.interactable = c.interactable;
        button.setEnabled(c.componentOn);
        GameObject& counter = run.make("Counter");
        auto& clicks = counter.addComponent<ClickCounter>();
        // The entry names its target by object, component type and method. The counter sits
        // outside the button's tree, so hits can reach it only through this list.
        button.onClick.add({&counter, "ClickCounter", "hit", "", {}});
        (void)run.runtime().service<UiInput>();
        run.runtime().service<PointerInput>().down(0, screen(640, 360));
        run.runtime().service<PointerInput>().up(0, screen(640, 360));
        EXPECT_EQ(clicks.hits, c.clicks) << "interactable " << c.interactable << ", on " << c.componentOn
                                         << ", group open " << c.groupOpen;
    }
}

TEST_F(Screen, PressesOnALabelReachItsButtonAndGroupsCanLetPointersThrough) {
    GameObject& back = element("Back", {640, 360}, {600, 600});
    GameObject& button = element("Button", {640, 360}, {300, 100});
    button.addComponent<Button>();
    GameObject& label = t.make("Label", &button);
    auto& lr = label.addComponent<RectTransform>();
    lr.anchorMin = {0, 0};
    // Stretched over the whole button, the label takes each hit meant for it.
    lr.anchorMax = {1, 1};
    lr.sizeDelta = {0, 0};
    label.addComponent<Image>();
    // The hit test reports the label itself. Finding the button is a later step, in which the
    // press climbs to a parent that handles it, so the log names the button and not the label.
    EXPECT_EQ(t.runtime().service<UiInput>().hitTest(screen(640, 360)), &label);
    pointers().down(0, screen(640, 360));
    pointers().up(0, screen(640, 360));
    EXPECT_EQ(t.log().captured(), (Lines{"Button pressed", "Button released", "Button clicked"}));

    // The group also covers the button's children: the label stops taking hits along with the
    // button, and the pointer falls through to the back element.
    button.addComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(t.runtime().service<UiInput>().hitTest(screen(640, 360)), &back);
}

TEST_F(Screen, AHigherCanvasTakesTheHitAndSwitchedOffElementsTakeNone) {
    element("Low", {640, 360}, {200, 200});
    GameObject& overlay = t.make("Overlay");
    // The higher sort order puts this canvas in front of the fixture's, which keeps its default.
    overlay.addComponent<Canvas>().sortOrder = 5;
    GameObject& top = element("Top", {640, 360}, {200, 200}, &overlay);
    auto& input = t.runtime().service<UiInput>();
    EXPECT_EQ(input.hitTest(screen(640, 360))->name(), "Top");
    // An inactive element is passed over, so the same point now finds the element on the lower
    // canvas.
    top.setActive(false);
    EXPECT_EQ(input.hitTest(screen(640, 360))->name(), "Low");
    EXPECT_EQ(input.hitTest(screen(10, 10)), nullptr);
}

TEST_F(Screen, ARowDraggedByAButtonOnItSlidesAndSettlesOnAStep) {
    GameObject& row = t.make("Row", canvas);
    auto& rowRect = row.addComponent<RectTransform>();
    rowRect.sizeDelta = {1200, 200};
    auto& slide = row.addComponent<SlidingRow>();
    slide.minX = -900;
    slide.maxX = 0;
    slide.step = 300;
    GameObject& first = element("First", {0, 0}, {200, 200}, &row);
    // Replaces the corner anchors set by element() with the row's centre, which puts the button
    // under the point pressed below.
    first.getComponent<RectTransform>()->anchorMin = first.getComponent<RectTransform>()->anchorMax = {0.5f, 0.5f};
    first.addComponent<Button>();
    pointers().down(0, screen(640, 360));
    pointers().move(0, screen(560, 360));
    pointers().move(0, screen(420, 360));
    pointers().up(0, screen(420, 360)); // 220 to the left: settles one step over
    // The drag covers 640 - 420 = 220 to the left. Of the steps 0 and -300, the nearer is -300. No
    // frame runs in between, so offset() must report the settled place right after the release.
    EXPECT_FLOAT_EQ(slide.offset(), -300.0f);
    EXPECT_FALSE(t.log().contains("First clicked")) << "a slide is no tap";
    slide.slideLeft();
    slide.slideLeft();
    // From -300 the first two calls reach -600 and -900; this third one would go to -1200 and is
    // stopped at minX.
    slide.slideLeft(); // held at the end of the row
    EXPECT_FLOAT_EQ(slide.offset(), -900.0f);
    slide.slideRight();
    EXPECT_FLOAT_EQ(slide.offset(), -600.0f);
}

// Every press on a button or a hold button of the canvas clicks once, through the canvas's source; a second
// finger on a hold button already held, a switched-off button and a canvas without a sound stay quiet.
TEST_F(Screen, PressesOnButtonsAndHoldButtonsClickThroughTheCanvas) {
    // The canvas itself carries the source, and the buttons below have none, so their presses have
    // to find their way up to it.
    auto& source = canvas->addComponent<AudioSource>();
    canvas->getComponent<Canvas>()->pressSound = "click";
    element("Play", {300, 300}, {100, 100}).addComponent<Button>();
    element("Lift", {700, 300}, {100, 100}).addComponent<HoldButton>();
    GameObject& off = element("Off", {1000, 300}, {100, 100});
    off.addComponent<Button>().interactable = false;
    pointers().down(1, screen(300, 300));
    pointers().up(1, screen(300, 300));
    // takeOneShots also empties the list, so each check sees just the sounds made since the one
    // before.
    EXPECT_EQ(source.takeOneShots(), (Lines{"click"}));
    pointers().down(1, screen(700, 300));
    // A second finger lands on the button while the first still holds it. The hold has already
    // begun, so this adds no click.
    pointers().down(2, screen(705, 300));
    EXPECT_EQ(source.takeOneShots(), (Lines{"click"})) << "one click while the hold lasts";
    pointers().up(1, screen(700, 300));
    pointers().up(2, screen(705, 300));
    // The button that does not take input still lies under the finger, yet the press must stay
    // silent.
    pointers().down(3, screen(1000, 300));
    pointers().up(3, screen(1000, 300));
    EXPECT_TRUE(source.takeOneShots().empty());
    canvas->getComponent<Canvas>()->pressSound.clear();
    pointers().down(1, screen(300, 300));
    pointers().up(1, screen(300, 300));
    EXPECT_TRUE(source.takeOneShots().empty());
}

// A panel that is a canvas of its own (drawn over the rest) clicks with the press sound of the canvas it
// sits in; its own press sound, once set, is the one it plays.
TEST_F(Screen, APanelCanvasWithoutAPressSoundClicksLikeTheCanvasAboveIt) {
    auto& source = canvas->addComponent<AudioSource>();
    canvas->getComponent<Canvas>()->pressSound = "click";
    // Covers the full canvas, so its bottom-left corner matches the canvas's and the button inside
    // keeps the same coordinates.
    GameObject& panel = element("Pause", {640, 360}, {1280, 720});
    auto& inner = panel.addComponent<Canvas>();
    inner.sortOrder = 30;
    GameObject& resume = element("Resume", {300, 300}, {100, 100}, &panel);
    resume.addComponent<Button>();
    // The nearest canvas is the panel's own, but it has no press sound yet, so the search goes on
    // to the canvas above.
    EXPECT_EQ(Canvas::pressSoundOf(resume), canvas->getComponent<Canvas>());
    pointers().down(1, screen(300, 300));
    pointers().up(1, screen(300, 300));
    EXPECT_EQ(source.takeOneShots(), (Lines{"click"}));
    // A sound plays through the source of the canvas that names it, so the panel needs one of its
    // own before its press sound is set.
    auto& own = panel.addComponent<AudioSource>();
    inner.pressSound = "tap";
    pointers().down(1, screen(300, 300));
    pointers().up(1, screen(300, 300));
    // The inner sound replaces the outer one: one press must not play both.
    EXPECT_TRUE(source.takeOneShots().empty());
    EXPECT_EQ(own.takeOneShots(), (Lines{"tap"}));
}

} // namespace
} // namespace dig
