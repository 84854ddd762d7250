/*
 * Runs the camera components frame by frame against small scenes and compares where they end up
 * with positions worked out by hand. The chase and follow cameras are checked for where they
 * settle and for how they move to a new target. The free-look rig is driven by pointer events, and
 * a wall guard on the rig's object then shortens or lengthens its distance. The last test uses a
 * camera alone and sends a point to the screen and back. Since the cameras ease towards their
 * places, tests let time pass before checking a final pose.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/camera/WallClipGuard.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UiInput.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

class CameraRigTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    GameObject& machine(const std::string& name, glm::vec3 at, float yawDegrees = 0.0f) {
        GameObject& o = t.make(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yawDegrees, 0});
        return o;
    }
    // Longest distance between two neighbouring points of the path; 0 for a path of fewer than two
    // points.
    static float biggestStep(const std::vector<glm::vec3>& path) {
        float most = 0.0f;
        for (size_t i = 1; i < path.size(); ++i) most = std::max(most, glm::length(path[i] - path[i - 1]));
        return most;
    }
};

TEST_F(CameraRigTest, ChaseCameraSettlesBehindAndLooksAtTheVehicle) {
    GameObject& truck = machine("Truck", {10, 0, 5}, 90); // facing +X
    GameObject& cam = t.make("Cam");
    auto& chase = cam.addComponent<ChaseCamera>();
    chase.target = &truck;
    t.seconds(3);
    // The truck faces +X, so behind it is -X by the distance, and the camera sits higher by its
    // height.
    const glm::vec3 expected = truck.transform().position() - glm::vec3(chase.distance, 0, 0) + glm::vec3(0, chase.height, 0);
    EXPECT_LT(glm::length(cam.transform().position() - expected), 0.05f);
    const glm::vec3 toTarget = glm::normalize(truck.transform().position() + glm::vec3(0, chase.lookHeight, 0) -
                                              cam.transform().position());
    EXPECT_GT(glm::dot(cam.transform().forward(), toTarget), 0.999f);
}

// A hand-over points the camera at the next machine: it flies there over a second or two, no cut.
TEST_F(CameraRigTest, SwitchingTheTargetGlidesInsteadOfJumping) {
    GameObject& first = machine("Bulldozer", {0, 0, 0});
    GameObject& next = machine("Truck", {40, 0, 0});
    auto& chase = t.make("Cam").addComponent<ChaseCamera>();
    chase.target = &first;
    t.seconds(2);
    chase.setTarget(&next);
    std::vector<glm::vec3> path;
    // 240 frames of 1/60 s are 4 s, long enough to arrive; recording each frame lets a jump show
    // up as one large step.
    for (int i = 0; i < 240; ++i) {
        t.frames(1);
        path.push_back(chase.transform().position());
    }
    EXPECT_LT(biggestStep(path), 40.0f / 12.0f) << "no frame covers more than a twelfth of the way";
    EXPECT_LT(glm::length(path.back() - (next.transform().position() + glm::vec3(0, chase.height, -chase.distance))), 0.2f);
}

TEST_F(CameraRigTest, FollowCameraKeepsItsOffsetFromTheAnchor) {
    GameObject& crane = machine("Crane", {0, 0, 0}, 180); // facing -Z
    auto& follow = t.make("Cam").addComponent<FollowCamera>();
    follow.anchor = &crane;
    follow.offset = {0, 5, -10};
    t.seconds(0.1);
    // Behind a machine that faces -Z is +Z.
    EXPECT_NEAR(follow.transform().position().z, 10.0f, 0.05f) << "the first placement is immediate";
    EXPECT_NEAR(follow.transform().position().y, 5.0f, 0.05f);
    follow.turnWithAnchor = false;
    // With turning off, the offset is taken along the world axes; the pump at x 20 thus puts the
    // camera at x 20 and z -10.
    follow.setAnchor(&machine("Pump", {20, 0, 0}));
    t.seconds(5);
    EXPECT_NEAR(follow.transform().position().x, 20.0f, 0.05f);
    EXPECT_NEAR(follow.transform().position().z, -10.0f, 0.05f);
}

class FreeLookTest : public CameraRigTest {
protected:
    void SetUp() override {
        t.runtime().service<UiInput>(); // the interface is asked first, as in the game
        target = &machine("Mixer", {0, 0, 0});
        rig = &t.make("Rig").addComponent<FreeLookRig>();
        rig->followTarget = target;
        rig->yaw = 0;
        rig->pitch = 30;
        t.frames(2);
    }
    // Each pointer event gets a frame of its own, so press, move and release are seen one after
    // the other and not merged into one frame.
    void drag(glm::vec2 from, glm::vec2 to) {
        auto& p = t.runtime().service<PointerInput>();
        p.down(1, from);
        t.frames(1);
        p.move(1, to);
        t.frames(1);
        p.up(1, to);
        t.frames(1);
    }
    GameObject* target = nullptr;
    FreeLookRig* rig = nullptr;
};

TEST_F(FreeLookTest, DraggingEmptyScreenOrbitsTheTarget) {
    const glm::vec3 before = rig->transform().position();
    drag({600, 400}, {700, 400});
    EXPECT_NEAR(rig->yaw, 100 * rig->degreesPerUnit, 1e-3f);
    const glm::vec3 after = rig->transform().position();
    EXPECT_GT(glm::length(after - before), 1.0f);
    EXPECT_NEAR(glm::length(after - rig->pivot()), rig->distance, 0.01f) << "an orbit keeps the distance";
    // 1600 units downwards would tilt far past the limit, so the pitch must be held at maxPitch.
    drag({600, 400}, {600, 2000});
    EXPECT_FLOAT_EQ(rig->pitch, rig->maxPitch) << "tilting stops at its limit";
}

TEST_F(FreeLookTest, DraggingOnAControlLeavesTheViewAlone) {
    // The image is 260 wide and high around (200, 200) from the lower left corner, so it covers 70
    // to 330 both ways.
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Stick", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200],
           "sizeDelta": [260, 260]}, {"type": "Image"}]}]}]})");
    // The scene switch took the rig away; make it again in the new scene.
    target = &machine("Mixer", {0, 0, 0});
    rig = &t.make("Rig").addComponent<FreeLookRig>();
    rig->followTarget = target;
    t.frames(1);
    // The drag ends at x 400, outside the image, so it is the place of the press that decides who
    // gets it.
    drag({200, 520}, {400, 520}); // the stick's centre, in screen pixels from the top
    EXPECT_FLOAT_EQ(rig->yaw, 0.0f);
}

TEST_F(FreeLookTest, FollowsANewTargetSmoothly) {
    GameObject& well = machine("Well", {30, 0, 0});
    rig->setFollowTarget(&well);
    t.frames(1);
    EXPECT_LT(rig->pivot().x, 5.0f) << "not a cut";
    t.seconds(3);
    EXPECT_NEAR(rig->pivot().x, 30.0f, 0.1f);
}

TEST_F(FreeLookTest, WallsPullTheCameraInButNotPastTheClosestDistance) {
    auto& guard = rig->object().addComponent<WallClipGuard>();
    guard.closestDistance = 4.0f;
    // A wall between the target and where the camera wants to be (behind it, along -Z).
    GameObject& wall = t.make("Wall");
    wall.transform().setPosition({0, 3, -7});
    wall.transform().setLocalScale({20, 20, 1});
    wall.addComponent<BoxCollider>();
    t.frames(2);
    // The camera looks down 30°, so its line back from the target meets the wall's face at 6.5 / cos 30°.
    const float d = glm::length(rig->transform().position() - rig->pivot());
    // 6.5 / cos 30° is about 7.51, so the camera must stop between 6.5 and 7.51 from the pivot, a
    // little short of the face.
    EXPECT_LT(d, 6.5f / std::cos(glm::radians(30.0f))) << "in front of the wall";
    EXPECT_GT(d, 6.5f);
    // The near face is now at z -2.5, about 2.89 along the view line. That is under the closest
    // distance of 4, which wins over the wall.
    wall.transform().setPosition({0, 3, -3}); // closer than the closest distance allows
    t.frames(2);
    EXPECT_NEAR(glm::length(rig->transform().position() - rig->pivot()), 4.0f, 1e-3f);
    // The well construction raises the closest distance to show the whole build.
    guard.closestDistance = 40.0f;
    t.frames(2);
    EXPECT_LT(glm::length(rig->transform().position() - rig->pivot()), 10.0f) << "it backs out smoothly";
    // The closest distance is a floor, so the rig ends 40 away although the wall stands between.
    t.seconds(6);
    EXPECT_NEAR(glm::length(rig->transform().position() - rig->pivot()), 40.0f, 0.05f);
}

TEST(CameraProjection, ScreenPointsAndRaysAgree) {
    test::TestRuntime t;
    GameObject& o = t.make("Cam");
    o.transform().setPosition({1, 2, 3});
    o.transform().setEulerAngles({20, 30, 0});
    auto& cam = o.addComponent<Camera>();
    const float aspect = 16.0f / 9.0f;
    const glm::vec3 world(4, 1, 12);
    const glm::vec3 v = cam.worldToViewportPoint(world, aspect);
    const Ray ray = cam.viewportPointToRay({v.x, v.y}, aspect);
    // Nearest point of the ray to the world point; the dot product is the distance along the ray
    // only while the direction has length 1.
    const glm::vec3 onRay = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
    EXPECT_LT(glm::length(onRay - world), 1e-3f);
    // Right of the camera is right on the screen.
    const glm::vec3 right = cam.worldToViewportPoint(o.transform().position() + o.transform().forward() * 5.0f +
                                                         o.transform().right(),
                                                     aspect);
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(cam.worldToViewportPoint(o.transform().position() + o.transform().forward() * 5.0f, aspect).x, 0.5f, 1e-4f);
}

} // namespace
} // namespace dig
