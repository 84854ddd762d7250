#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/TestRuntime.h"

namespace dig {
namespace {

bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

TEST(Transform, EulerAnglesComeBackAsSetAndApplyZThenXThenY) {
    struct Case {
        glm::vec3 set;
        glm::vec3 read;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},
        {{0, 370, 0}, {0, 10, 0}},     {{80, 200, 100}, {80, 200, 100}}, {{0, 0, -0.8f}, {0, 0, 359.2f}},
    };
    test::TestRuntime t;
    Transform& tr = t.make("joint").transform();
    for (const auto& c : cases) {
        tr.setLocalEulerAngles(c.set);
        EXPECT_TRUE(near(tr.localEulerAngles(), c.read)) << c.set.x << "," << c.set.y << "," << c.set.z;
        // Read back through the rotation itself as well (no kept angles).
        EXPECT_TRUE(near(Transform::toEuler(Transform::fromEuler(c.set)), c.read));
    }
    // R = Ry * Rx * Rz: the forward axis after (x=90) then (y=90).
    tr.setLocalEulerAngles({90, 90, 0});
    EXPECT_TRUE(near(tr.forward(), glm::vec3(0, -1, 0)));
    tr.setLocalEulerAngles({0, 90, 90});
    EXPECT_TRUE(near(tr.right(), glm::vec3(0, 1, 0)));
}

TEST(Transform, KeptEulerAnglesNeverFlipUntilRotatedAnotherWay) {
    test::TestRuntime t;
    Transform& tr = t.make("boom").transform();
    // (180, 0, 180) and (0, 180, 0) are the same rotation; a joint stepped to the first must read it back.
    tr.setLocalEulerAngles({180, 0, 180});
    EXPECT_TRUE(near(tr.localEulerAngles(), {180, 0, 180}));
    tr.setLocalRotation(Transform::fromEuler({180, 0, 180}));
    EXPECT_FALSE(near(tr.localEulerAngles(), {180, 0, 180}));
    // Stepping from 0 down by 0.8 each time reads 359.2, 358.4..., never negative.
    tr.setLocalEulerAngles({0, 0, 0});
    for (int i = 1; i <= 3; ++i) {
        glm::vec3 e = tr.localEulerAngles();
        e.x -= 0.8f;
        tr.setLocalEulerAngles(e);
    }
    EXPECT_NEAR(tr.localEulerAngles().x, 357.6f, 1e-3f);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    test::TestRuntime t;
    GameObject& parent = t.make("parent");
    GameObject& child = t.make("child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
    child.transform().setPosition({10, 5, 0});
    EXPECT_TRUE(near(child.transform().localPosition(), {0, 2.5f, 0}));
    EXPECT_TRUE(near(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1}));

    // Re-parenting keeps the world pose by default.
    const glm::vec3 world = child.transform().position();
    child.transform().setParent(nullptr);
    EXPECT_TRUE(near(child.transform().position(), world));
    EXPECT_EQ(t.scene().rootTransforms().size(), 2u);
    child.transform().setParent(&parent.transform());
    EXPECT_TRUE(near(child.transform().position(), world));
    // A parent may not become its own child's child.
    parent.transform().setParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST(Transform, TranslateAndRotateInOwnOrWorldAxes) {
    test::TestRuntime t;
    Transform& tr = t.make("truck").transform();
    tr.setLocalEulerAngles({0, 90, 0}); // facing +X
    tr.translate({0, 0, 1}, Space::Self);
    EXPECT_TRUE(near(tr.position(), {1, 0, 0}));
    tr.translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(near(tr.position(), {1, 0, 1}));
    tr.rotate({0, 90, 0}, Space::World);
    EXPECT_TRUE(near(tr.forward(), {0, 0, -1}));
    tr.rotate({90, 0, 0}, Space::Self); // pitch about its own right axis
    EXPECT_TRUE(near(tr.forward(), {0, -1, 0}));
}

} // namespace
} // namespace dig
