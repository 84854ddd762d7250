#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/PointerInput.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// Two listeners like the interface (takes pointers on its left half) and a camera rig (takes the rest).
TEST(PointerInput, TheFirstListenerThatTakesAPointerGetsItsMovesAndItsUp) {
    test::TestRuntime t;
    auto& pointers = t.runtime().service<PointerInput>();
    std::vector<std::string> heard;
    auto listener = [&](const char* who, bool leftHalfOnly) {
        return [&heard, who, leftHalfOnly](PointerInput::Phase phase, int id, glm::vec2 at) {
            if (phase == PointerInput::Phase::Down && leftHalfOnly && at.x >= 640) return false;
            heard.push_back(std::string(who) + " " + std::to_string(static_cast<int>(phase)) + " " +
                            std::to_string(id));
            return true;
        };
    };
    pointers.addHandler(10, listener("camera", false));
    pointers.addHandler(0, listener("ui", true)); // asked first despite being added later
    pointers.down(1, {100, 100});
    pointers.down(2, {900, 100});
    pointers.move(1, {700, 100}); // sliding off the interface keeps the pointer with it
    pointers.move(2, {950, 120});
    pointers.up(1, {700, 100});
    pointers.up(2, {950, 120});
    pointers.move(1, {0, 0}); // lifted: nobody hears it
    EXPECT_EQ(heard, (std::vector<std::string>{"ui 0 1", "camera 0 2", "ui 1 1", "camera 1 2", "ui 2 1",
                                               "camera 2 2"}));
    EXPECT_TRUE(pointers.active().empty());
}

} // namespace
} // namespace dig
