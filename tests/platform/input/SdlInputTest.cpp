/*
 * Checks the way from SDL events to the game's own input: window positions become layout
 * positions, fingers and mouse become numbered pointers, and key codes become names. Events are
 * queued first and delivered when a frame runs, so each test queues, advances a frame and then
 * looks at what arrived. The fixture's handler records the pointers, while keys are read from the
 * Keyboard service.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Keyboard.h"
#include "platform/input/PointerInput.h"
#include "platform/input/SdlInput.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// The smaller of the two ratios to 1280 by 720 sets the scale, and the spare room is halved. For
// 1920 by 720 that is min(1.5, 1) = 1, leaving 640 units and so an offset of 320.
TEST(LayoutFit, TheLayoutFitsEvenlyAndCentred) {
    struct Case {
        glm::ivec2 window;
        float scale;
        glm::vec2 offset;
    } cases[] = {
        {{1280, 720}, 1.0f, {0, 0}},      {{2560, 1440}, 2.0f, {0, 0}},
        {{1920, 720}, 1.0f, {320, 0}},    // wide: bars left and right
        {{1280, 1024}, 1.0f, {0, 152}},   // tall: bars above and below
    };
    for (const Case& c : cases) {
        const LayoutFit f = LayoutFit::of(c.window);
        EXPECT_FLOAT_EQ(f.scale, c.scale);
        EXPECT_EQ(f.offset, c.offset);
        EXPECT_EQ(f.toLayout(f.offset), glm::vec2(0, 0));
    }
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = &t.runtime().service<SdlInput>();
        pointers = &t.runtime().service<PointerInput>();
        keys = &t.runtime().service<Keyboard>();
        // Returning true takes the pointer, which is what brings its later moves and its lift here
        // as well.
        pointers->addHandler(0, [this](PointerInput::Phase ph, int id, glm::vec2 at) {
            seen.push_back({ph, id, at});
            return true;
        });
        input->setWindow({640, 360}, {1280, 720}); // a high-density screen: two pixels per point
    }
    struct Seen {
        PointerInput::Phase phase;
        int id;
        glm::vec2 at;
    };
    // SDL gives finger positions as fractions of the window from 0 to 1, not as points or pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    test::TestRuntime t;
    SdlInput* input = nullptr;
    PointerInput* pointers = nullptr;
    Keyboard* keys = nullptr;
    std::vector<Seen> seen;
};

TEST_F(SdlInputTest, FingersBecomeSeparatePointersAtTheInputStep) {
    input->queue(finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    input->queue(finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f));
    EXPECT_TRUE(seen.empty()) << "delivered with the next frame, not from the event loop";
    t.frames(1);
    ASSERT_EQ(seen.size(), 2u);
    // SDL's own ids, 77 and 91, are replaced by small numbers from 1 up; 0 belongs to the mouse.
    EXPECT_EQ(seen[0].id, 1);
    EXPECT_EQ(seen[1].id, 2);
    // 0.25 * 1280 = 320 and 0.5 * 720 = 360.
    EXPECT_EQ(seen[0].at, glm::vec2(320, 360));
    EXPECT_EQ(seen[1].at, glm::vec2(960, 360));
    // The first finger lifts; a new one gets the lowest free number again.
    input->queue(finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    input->queue(finger(SDL_FINGERDOWN, 12, 0.5f, 0.1f));
    t.frames(1);
    // Finger 91 still holds number 2, so the new finger gets the 1 that was just freed.
    EXPECT_EQ(seen.back().id, 1);
    EXPECT_EQ(pointers->active().size(), 2u);
}

TEST_F(SdlInputTest, TheMouseIsPointerZeroAndTouchCopiesAreIgnored) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 320;
    down.button.y = 180; // window points: the middle
    input->queue(down);
    SDL_Event copy = down;
    // SDL marks mouse events it makes from touches with this id. Taking them too would turn one
    // finger into two pointers.
    copy.button.which = SDL_TOUCH_MOUSEID;
    input->queue(copy);
    t.frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, 0);
    EXPECT_EQ(seen[0].at, glm::vec2(640, 360));
}

TEST_F(SdlInputTest, KeysByName) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    input->queue(e);
    e.key.keysym.sym = SDLK_LEFT;
    input->queue(e);
    t.frames(1);
    EXPECT_TRUE(keys->isDown("W"));
    EXPECT_TRUE(keys->isDown("Left"));
    // The event still carries the left arrow from above, so only that key is released.
    e.type = SDL_KEYUP;
    input->queue(e);
    t.frames(1);
    EXPECT_FALSE(keys->isDown("Left"));
    EXPECT_EQ(SdlInput::keyName(SDLK_SPACE), "Space");
}

TEST_F(SdlInputTest, AListenerHearsEveryInputInTheOrderDelivered) {
    std::vector<SdlInput::Pending> heard;
    std::vector<size_t> pointersBefore; // pointer inputs delivered when each was heard
    // Must be set before the frame that delivers the events. It notes how many pointer inputs the
    // handler has recorded so far, which shows whether it is called before or after delivery.
    input->onDelivered = [&](const SdlInput::Pending& p) {
        heard.push_back(p);
        pointersBefore.push_back(seen.size());
    };
    input->queue(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_f;
    input->queue(key);
    input->queue(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    t.frames(1);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, SdlInput::Pending::PointerDown);
    EXPECT_EQ(heard[0].at, glm::vec2(640, 360));
    EXPECT_EQ(heard[1].key, "F");
    EXPECT_EQ(heard[2].kind, SdlInput::Pending::PointerUp);
    EXPECT_EQ(heard[2].pointer, heard[0].pointer);
    // Nothing has arrived before the press, and one input before the key. The key adds nothing to
    // seen, so the count is still 1 when the lift is announced.
    EXPECT_EQ(pointersBefore, (std::vector<size_t>{0, 1, 1})) << "each is told just before it is delivered";
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace dig
