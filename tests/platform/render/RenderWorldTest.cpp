/*
 * Checks how renderers, cameras and materials answer questions about a scene, with no window
 * involved. The fixture builds objects inside a TestRuntime, and the tests change them and then
 * ask either the component itself or the RenderWorld service. Visibility is read after
 * t.frames(1), because a frame has to run before a changed position counts. The choice of main
 * camera is asked for with no frame in between, so it has to follow each switch at once.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenCapture.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

class RenderWorldTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    // The depth goes into the object's name as well, so cameras of different depth get different
    // names. No rotation is set, and the tests lean on that for the viewing direction.
    GameObject& camera(glm::vec3 at, int depth = 0) {
        GameObject& o = t.make("Camera" + std::to_string(depth));
        o.transform().setPosition(at);
        o.addComponent<Camera>().depth = depth;
        return o;
    }
    // Adds no material and picks no shape, so tests that care about either set it themselves.
    MeshRenderer& box(const std::string& name, glm::vec3 at) {
        GameObject& o = t.make(name);
        o.transform().setPosition(at);
        return o.addComponent<MeshRenderer>();
    }
};

// Visibility is worked out headless too, so chunk lifetimes off screen agree with and without a window.
TEST_F(RenderWorldTest, MarksWhatTheMainCameraSees) {
    camera({0, 0, 0}); // looks along +Z
    MeshRenderer& ahead = box("Ahead", {0, 0, 10});
    MeshRenderer& behind = box("Behind", {0, 0, -10});
    // 50 to the side at 10 ahead is about 79 degrees off the camera's axis, so it is in front of
    // the camera yet outside the picture.
    MeshRenderer& aside = box("Aside", {50, 0, 10});
    t.frames(1);
    EXPECT_TRUE(ahead.isVisible());
    EXPECT_FALSE(behind.isVisible());
    EXPECT_FALSE(aside.isVisible());

    // Ahead still stands on the same line at half the distance. Visible therefore means inside the
    // camera's view, not free of things in front.
    behind.transform().setPosition({0, 0, 20});
    t.frames(1);
    EXPECT_TRUE(behind.isVisible()) << "moved into view";
}

TEST_F(RenderWorldTest, TheDeepestSwitchedOnCameraDraws) {
    GameObject& low = camera({0, 0, 0}, 0);
    GameObject& high = camera({0, 0, 0}, 5);
    auto& world = t.runtime().service<RenderWorld>();
    EXPECT_EQ(world.mainCamera(), high.getComponent<Camera>());
    // The two cameras are switched off in different ways, first the whole object and then only the
    // component. Either must take a camera out of the choice, and with none left the answer is
    // null.
    high.setActive(false);
    EXPECT_EQ(world.mainCamera(), low.getComponent<Camera>());
    low.getComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(world.mainCamera(), nullptr);
    EXPECT_EQ(Camera::main(t.runtime()), nullptr);
}

TEST_F(RenderWorldTest, SwitchedOffRenderersLeaveTheList) {
    camera({0, 0, 0});
    MeshRenderer& r = box("Box", {0, 0, 10});
    t.frames(1);
    auto& world = t.runtime().service<RenderWorld>();
    ASSERT_EQ(world.items().size(), 1u);
    r.object().setActive(false);
    // No frame runs between switching off and this check, so the list must drop the renderer by
    // itself.
    EXPECT_TRUE(world.items().empty()) << "not drawn from a list gathered before it went";
    EXPECT_FALSE(r.isVisible());
    // The reference r is dead once the object is destroyed, so only the world is asked afterwards,
    // and only after a frame has passed.
    t.runtime().destroy(r.object());
    t.frames(1);
    EXPECT_TRUE(world.renderers().empty());
}

TEST_F(RenderWorldTest, MaterialSwapAndOwnOffset) {
    MeshRenderer& r = box("Track", {0, 0, 0});
    EXPECT_EQ(r.activeMaterial(), nullptr);
    auto& own = r.object().addComponent<Material>();
    own.textureOffset = {0.25f, 0.0f};
    EXPECT_EQ(r.activeMaterial(), &own) << "the object's own material when none is referenced";
    auto& shared = t.make("Shared").addComponent<Material>();
    r.setMaterial(&shared);
    EXPECT_EQ(r.activeMaterial(), &shared);
    // The own material's 0.25 must not show here: it belongs to that material, which is not the
    // active one now.
    EXPECT_EQ(r.mainTextureOffset(), glm::vec2(0.0f));
    r.setMainTextureOffset({0.0f, 3.5f});
    EXPECT_EQ(r.mainTextureOffset(), glm::vec2(0.0f, 3.5f));
    EXPECT_EQ(shared.textureOffset, glm::vec2(0.0f)) << "scrolling one track leaves the shared material alone";
    // Clearing the reference falls back to the object's own material, not to none.
    r.setMaterial(nullptr);
    EXPECT_EQ(r.activeMaterial(), &own);
}

TEST_F(RenderWorldTest, SceneDataPicksShapesAndACopyKeepsAGeneratedMesh) {
    // Written before the scene is loaded, since the Piece object names this file as its mesh. Its
    // nine numbers make three corners, the count checked below.
    t.writeFile("generated/piece.json", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2]})");
    t.loadJson(R"({"objects": [
        {"name": "Pipe", "components": [{"type": "MeshRenderer", "shape": "cylinder"}]},
        {"name": "Piece", "components": [{"type": "MeshRenderer", "meshFile": "generated/piece.json"}]},
        {"name": "Odd", "components": [{"type": "MeshRenderer", "shape": "teapot"}]}
    ]})");
    auto* pipe = t.runtime().find("Pipe")->getComponent<MeshRenderer>();
    auto* piece = t.runtime().find("Piece")->getComponent<MeshRenderer>();
    EXPECT_EQ(pipe->mesh(), shapeMesh(MeshShape::Cylinder));
    ASSERT_TRUE(piece->mesh());
    EXPECT_EQ(piece->mesh()->vertices.size(), 3u);
    EXPECT_TRUE(t.log().contains("MeshRenderer: unknown shape teapot"));
    // An unknown shape is logged and drawn as a box, so the object still has a mesh.
    EXPECT_EQ(t.runtime().find("Odd")->getComponent<MeshRenderer>()->mesh(), shapeMesh(MeshShape::Box));

    auto generated = std::make_shared<Mesh>(shapes::sphere(6, 3));
    // This replaces the cylinder from the scene data. A copy built again from that data would come
    // back as a cylinder, so the check below compares pointers: original and copy share one mesh.
    pipe->setMesh(generated);
    GameObject& copy = t.runtime().instantiate(pipe->object());
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->mesh(), generated);
}

} // namespace
} // namespace dig

namespace dig {
namespace {

TEST(ScreenCaptureHeadless, RequestsAreDroppedQuietly) {
    test::TestRuntime t;
    auto& capture = t.runtime().service<ScreenCapture>();
    // The request is made before the frame. That frame must clear it from the queue and count it
    // as skipped, without writing a file.
    capture.capture(t.folder() / "Image 1.png", 2);
    t.frames(1);
    EXPECT_EQ(capture.pending(), 0u);
    EXPECT_EQ(capture.skipped(), 1);
    EXPECT_FALSE(std::filesystem::exists(t.folder() / "Image 1.png"));
    EXPECT_TRUE(t.log().captured().empty()) << "the game's log holds only the game's lines";
}

} // namespace
} // namespace dig
