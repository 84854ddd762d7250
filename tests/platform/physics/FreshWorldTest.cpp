#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/PhysicsScene.h"

namespace dig {
namespace {

// A little heap of boxes dropped onto each other: tumbling enough that any difference in how Bullet
// orders its pairs shows in the poses.
std::vector<GameObject*> dropHeap(test::PhysicsScene& s) {
    std::vector<GameObject*> boxes;
    s.ground();
    for (int i = 0; i < 12; ++i) {
        const float f = static_cast<float>(i);
        GameObject& b = s.box("Box" + std::to_string(i),
                              {0.3f * static_cast<float>(i % 3), 1.0f + 0.9f * f, 0.2f * static_cast<float>(i % 2)},
                              {0.8f, 0.8f, 0.8f});
        s.body(b);
        boxes.push_back(&b);
    }
    return boxes;
}

std::string poses(const std::vector<GameObject*>& boxes) {
    std::string out;
    char line[96];
    for (const GameObject* b : boxes) {
        const glm::vec3 p = b->transform().position();
        std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", p.x, p.y, p.z);
        out += line;
    }
    return out;
}

// What a scene does must not depend on how long the scenes before it ran: a level played after a menu that
// stood for a while plays as the same level after a short look at the menu.
std::string heapAfterAnEarlierScene(int earlierSteps) {
    test::PhysicsScene s;
    dropHeap(s);
    s.steps(earlierSteps);
    for (GameObject* o : s.t.scene().rootObjects()) s.t.runtime().destroy(*o);
    s.steps(1);
    const std::vector<GameObject*> boxes = dropHeap(s);
    s.steps(150);
    return poses(boxes);
}

TEST(FreshWorld, ASceneAfterAnEmptiedWorldPlaysTheSameHoweverLongTheOneBeforeRan) {
    const std::string after = heapAfterAnEarlierScene(40);
    EXPECT_EQ(after, heapAfterAnEarlierScene(41));
    EXPECT_EQ(after, heapAfterAnEarlierScene(97));
}

} // namespace
} // namespace dig
