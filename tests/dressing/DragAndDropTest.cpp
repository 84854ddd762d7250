/*
 * Plays the picture puzzle through simulated touches and checks what a drop does to the piece, the
 * zone and the progress bar. A test makes pieces and zones, runs one frame before the first drag,
 * then drags between offsets that are converted to screen pixels. A fitting drop hides piece and
 * zone and counts once, while a miss starts a timed slide home that has to be waited out before
 * that piece is taken again. The hint hand and the sounds are checked on the same canvas.
 */
#include <gtest/gtest.h>

#include <string>

#include "dressing/Draggable.h"
#include "dressing/DropZone.h"
#include "flow/ProgressBar.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// A picture puzzle on a full-screen canvas: pieces on the left half, zones on the right, played with a
// finger through the pointer service. Element x positions are offsets from the screen's centre.
struct Puzzle : ::testing::Test {
    test::TestRuntime t;
    GameObject* canvas = nullptr;
    ProgressBar* bar = nullptr;

    void SetUp() override {
        canvas = &t.make("Canvas");
        canvas->addComponent<Canvas>();
        auto& r = canvas->addComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the rectangle over its whole
        // parent area.
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        t.runtime().service<UiInput>();
        GameObject& barObject = t.make("Bar");
        bar = &barObject.addComponent<ProgressBar>();
        // More than any test here completes, so the bar never reaches its full count. The zones
        // are not given a reference to it.
        bar->totalObjects = 4;
        bar->progressCount = &t.make("Count", &barObject).addComponent<Text>();
        bar->fillImage = &t.make("Fill", &barObject).addComponent<Image>();
    }
    GameObject& element(const std::string& name, glm::vec2 at, GameObject* parent = nullptr) {
        GameObject& o = t.make(name, parent ? parent : canvas);
        auto& r = o.addComponent<RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = {120, 120};
        o.addComponent<Image>();
        return o;
    }
    // The piece lists its own object in Sprite. Its object name matters as well, since zones
    // accept pieces by name.
    Draggable& piece(const std::string& name, glm::vec2 at) {
        GameObject& o = element(name, at);
        auto& d = o.addComponent<Draggable>();
        d.Sprite = {Ref<GameObject>(&o)};
        return d;
    }
    // Builds a zone that accepts pieces named like belongs. The "Done" object starts hidden and
    // stands for the finished part that a right drop reveals.
    DropZone& zone(const std::string& name, glm::vec2 at, Draggable& belongs) {
        GameObject& o = element(name, at);
        auto& z = o.addComponent<DropZone>();
        z.dragObj = &belongs.object();
        GameObject& done = t.make(name + "Done", canvas);
        done.setActive(false);
        z.activeObject = &done;
        return z;
    }
    // Offsets count upwards from the centre, while screen pixels count downwards from the top, so
    // y is subtracted. With the centre at (640, 360), the offset (-300, 100) becomes the pixel
    // (340, 260).
    static glm::vec2 screenOf(glm::vec2 offset) { return {640.0f + offset.x, 360.0f - offset.y}; }
    // A finger drag from one element offset to another, in small moves, one frame each.
    void drag(glm::vec2 from, glm::vec2 to) {
        auto& pointers = t.runtime().service<PointerInput>();
        pointers.down(1, screenOf(from));
        t.frames(1);
        // Ten equal moves: a drag of 600 pixels advances 60 per frame. Together with the touch and
        // the release it takes twelve frames, so on return a missed piece has barely begun to
        // slide home.
        for (int i = 1; i <= 10; ++i) {
            pointers.move(1, screenOf(from + (to - from) * (static_cast<float>(i) / 10.0f)));
            t.frames(1);
        }
        pointers.up(1, screenOf(to));
        t.frames(1);
    }
    static glm::vec2 at(const GameObject& o) { return o.getComponent<RectTransform>()->anchoredPosition; }
    static bool hittable(const GameObject& o) { return o.getComponent<Image>()->raycastTarget; }
};

TEST_F(Puzzle, ARightDropShowsThePartHidesPieceAndZoneAndCountsOnce) {
    Draggable& wheel = piece("Wheel", {-300, 0});
    DropZone& slot = zone("WheelSlot", {300, 0}, wheel);
    t.frames(1);
    drag({-300, 0}, {300, 0});
    EXPECT_EQ(slot.fieldname, "Wheel");
    EXPECT_TRUE(slot.activeObject->activeSelf());
    EXPECT_FALSE(wheel.object().activeSelf());
    EXPECT_FALSE(slot.object().activeSelf());
    EXPECT_EQ(bar->tasksDone(), 1);
    // Drags across the spot where the zone was; a zone still taking drops could raise the count to
    // 2.
    drag({300, 0}, {300, 10});
    EXPECT_EQ(bar->tasksDone(), 1) << "the zone is gone and takes no further drops";
}

TEST_F(Puzzle, AWrongDropNotesTheNameAndSlidesHomeWithoutTakingHits) {
    Draggable& wheel = piece("Wheel", {-300, 100});
    Draggable& roof = piece("Roof", {-300, -100});
    DropZone& slot = zone("WheelSlot", {300, 0}, wheel);
    t.frames(1);
    drag({-300, -100}, {300, 0});
    EXPECT_EQ(slot.fieldname, "Roof") << "a wrong drop is still noted";
    EXPECT_TRUE(slot.object().activeSelf());
    EXPECT_FALSE(slot.activeObject->activeSelf());
    EXPECT_EQ(bar->tasksDone(), 0);
    EXPECT_FALSE(hittable(roof.object()));
    // A quarter of a second falls in the middle of the slide, so the piece must be strictly
    // between the zone and its home.
    t.seconds(0.25);
    EXPECT_GT(at(roof.object()).x, -300.0f);
    EXPECT_LT(at(roof.object()).x, 300.0f);
    EXPECT_FALSE(hittable(roof.object())) << "not hit-testable while it slides";
    // By now more than 0.55 s have passed since the release and the slide is over: the piece is
    // exactly home and can be touched again.
    t.seconds(0.3);
    EXPECT_EQ(at(roof.object()), glm::vec2(-300, -100));
    EXPECT_TRUE(hittable(roof.object()));
    EXPECT_TRUE(roof.dragend);
    EXPECT_FALSE(roof.event_true);
}

TEST_F(Puzzle, APieceReleasedOutsideEveryZoneGoesHome) {
    Draggable& wheel = piece("Wheel", {-300, 0});
    zone("WheelSlot", {300, 0}, wheel);
    t.frames(1);
    drag({-300, 0}, {0, 200});
    // lastpos is kept in screen pixels, not as a canvas offset: (0, 200) is stored as (640, 160,
    // 0).
    EXPECT_EQ(wheel.lastpos, glm::vec3(screenOf({0, 200}), 0.0f));
    t.seconds(0.6);
    EXPECT_EQ(at(wheel.object()), glm::vec2(-300, 0));
    EXPECT_EQ(bar->tasksDone(), 0);
}

TEST_F(Puzzle, AnyPieceWithTheRightNameIsAccepted) {
    Draggable& original = piece("Door", {-300, 100});
    Draggable& twin = piece("Door", {-300, -100});
    DropZone& slot = zone("DoorSlot", {300, 0}, original);
    t.frames(1);
    // Drags the twin, although dragObj refers to the original. The shared name "Door" is enough,
    // and only the piece actually dropped is hidden.
    drag({-300, -100}, {300, 0});
    EXPECT_FALSE(twin.object().activeSelf());
    EXPECT_TRUE(original.object().activeSelf());
    EXPECT_FALSE(slot.object().activeSelf());
    EXPECT_EQ(bar->tasksDone(), 1);
}

TEST_F(Puzzle, TheStartOfADragSnapsThePieceToTheFinger) {
    Draggable& wheel = piece("Wheel", {-300, 0});
    t.frames(1);
    auto& pointers = t.runtime().service<PointerInput>();
    // Touches the piece 50 left of and 40 above its centre, which is inside its half size of 60.
    pointers.down(1, screenOf({-350, 40}));
    pointers.move(1, screenOf({-330, 40}));
    t.frames(1);
    // The centre jumps to the finger. Had the grip offset been kept, the 20 pixel move would have
    // put the piece at (-280, 0).
    EXPECT_EQ(at(wheel.object()), glm::vec2(-330, 40));
    EXPECT_FALSE(hittable(wheel.object()));
    EXPECT_FALSE(wheel.dragend);
}

TEST_F(Puzzle, TheHintHandSweepsFiveTimesThenHides) {
    Draggable& wheel = piece("Wheel", {-300, 0});
    DropZone& slot = zone("WheelSlot", {300, 0}, wheel);
    GameObject& hand = element("Hand", {-827.8f, 0});
    slot.hand = &hand;
    slot.AnimateHand();
    // Starts below the hand's own x of -827.8, so the first frame already replaces it.
    float furthest = -1000.0f;
    // Six seconds leave room for all five sweeps and for the hand to be hidden afterwards.
    for (int i = 0; i < 60 * 6; ++i) {
        t.frames(1);
        furthest = std::max(furthest, at(hand).x);
    }
    EXPECT_EQ(slot.handAnimCount, 5);
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_NEAR(furthest, 288.0f, 1e-3f);
}

// The puzzle sounds through the source above its pieces and zones: a piece taken up pops, one that fits
// snaps, one let go where no zone takes it (on a wrong zone or on nothing) sounds a soft note, once. Without
// a source the puzzle plays on in silence and says so once per piece or zone.
TEST_F(Puzzle, PiecesPopWhenTakenSnapWhenTheyFitAndSoundSoftlyWhenTheyMiss) {
    auto& source = canvas->addComponent<AudioSource>();
    Draggable& wheel = piece("Wheel", {-300, 100});
    Draggable& roof = piece("Roof", {-300, -100});
    zone("WheelSlot", {300, 0}, wheel);
    t.frames(1);
    drag({-300, -100}, {300, 0});
    t.frames(2);
    // takeOneShots() hands over the names played since the last call, so each check sees one drag
    // alone and a sound played twice would show.
    EXPECT_EQ(source.takeOneShots(), (std::vector<std::string>{"piecePickup", "pieceBloop"})) << "wrong zone";
    // Lets the roof finish its slide, since it takes no touches on the way and the next drag picks
    // it up at home.
    t.seconds(0.6);
    drag({-300, -100}, {0, 250});
    t.frames(2);
    EXPECT_EQ(source.takeOneShots(), (std::vector<std::string>{"piecePickup", "pieceBloop"})) << "on nothing";
    drag({-300, 100}, {300, 0});
    t.frames(2);
    EXPECT_EQ(source.takeOneShots(), (std::vector<std::string>{"piecePickup", "pieceSnap"})) << "it fits";
    EXPECT_EQ(bar->tasksDone(), 1);
    EXPECT_TRUE(roof.object().activeSelf());
    // The names alone prove little if nothing can be played for them, so each one must also have a
    // sound.
    for (const char* clip : {"piecePickup", "pieceBloop", "pieceSnap"})
        EXPECT_TRUE(ClipSynth::soundFor(clip)) << clip;
}

TEST_F(Puzzle, WithoutASourceThePuzzlePlaysOnInSilence) {
    Draggable& wheel = piece("Wheel", {-300, 0});
    zone("WheelSlot", {300, 0}, wheel);
    t.frames(1);
    drag({-300, 0}, {0, 250});
    t.seconds(0.6);
    // Misses a second time with the same piece, to show that the missing source is reported once
    // and not on every drag.
    drag({-300, 0}, {0, 250});
    t.seconds(0.6);
    drag({-300, 0}, {300, 0});
    EXPECT_EQ(bar->tasksDone(), 1);
    EXPECT_EQ(t.log().count("Puzzle: no audio source at or above Canvas/Wheel"), 1);
    EXPECT_EQ(t.log().count("Puzzle: no audio source at or above Canvas/WheelSlot"), 1);
}

} // namespace
} // namespace dig
