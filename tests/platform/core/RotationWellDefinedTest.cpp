#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/epsilon.hpp>

#include "support/TestRuntime.h"

namespace dig {
namespace {

bool near(glm::quat a, glm::quat b, float eps = 1e-5f) {
    // q and -q are the same rotation.
    return glm::all(glm::epsilonEqual(glm::vec4(a.x, a.y, a.z, a.w), glm::vec4(b.x, b.y, b.z, b.w), eps)) ||
           glm::all(glm::epsilonEqual(glm::vec4(a.x, a.y, a.z, a.w), -glm::vec4(b.x, b.y, b.z, b.w), eps));
}

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
const glm::quat kHalfTurnY(0.0f, 0.0f, 1.0f, 0.0f); // w, x, y, z

// Any quaternion handed to a rotation setter stands for a rotation: its length does not matter, and one
// without a direction (zero, or not a number) is no rotation at all.
TEST(RotationWellDefined, SettersNormaliseAndTurnZeroIntoIdentity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        glm::quat given; // w, x, y, z
        glm::quat expected;
    };
    const Case cases[] = {
        {"unit stays", kHalfTurnY, kHalfTurnY},
        {"long y only is a half turn", glm::quat(0.0f, 0.0f, 7.5f, 0.0f), kHalfTurnY},
        {"short y only is a half turn", glm::quat(0.0f, 0.0f, 0.003f, 0.0f), kHalfTurnY},
        {"negative y is the same half turn", glm::quat(0.0f, 0.0f, -0.4f, 0.0f), kHalfTurnY},
        {"twice the identity", glm::quat(2.0f, 0.0f, 0.0f, 0.0f), kIdentity},
        {"zero is the identity", glm::quat(0.0f, 0.0f, 0.0f, 0.0f), kIdentity},
        {"not a number is the identity", glm::quat(nan, 0.0f, nan, 0.0f), kIdentity},
    };
    test::TestRuntime t;
    GameObject& parent = t.make("Boom");
    parent.transform().setLocalEulerAngles({0.0f, 90.0f, 30.0f});
    Transform& root = t.make("Rope").transform();
    Transform& child = t.make("Hook", &parent).transform();
    for (const Case& c : cases) {
        root.setLocalRotation(c.given);
        EXPECT_TRUE(near(root.localRotation(), c.expected)) << c.name << " (local)";
        child.setRotation(c.given);
        EXPECT_TRUE(near(child.rotation(), c.expected)) << c.name << " (world, under a turned parent)";
        EXPECT_FALSE(std::isnan(child.position().x) || std::isnan(child.forward().x)) << c.name;
        EXPECT_TRUE(std::isfinite(Transform::toEuler(c.given).y)) << c.name;
    }
}

} // namespace
} // namespace dig
