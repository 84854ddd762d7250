/*
 * Renders one lit red box through an OpenGL ES context and inspects the middle pixel. The steps
 * build on each other: open the window, attach the renderer, build the scene, run a frame, then
 * draw offscreen. Machines that can't provide such a context skip the test.
 */
#include <gtest/gtest.h>

#include "OffscreenWindow.h"
#include "platform/camera/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// The phone build runs on GLES 3.0: every program must compile there too, and the picture must come out.
TEST(Gles, EveryProgramCompilesAndDraws) {
    // Declared before the runtime, so it is destroyed after it and the context outlives the
    // renderer attached to it.
    test::OffscreenWindow window(320, 180, true);
    DIG_NEED_WINDOW(window);
    // ES is only a preference when the window opens, so the context actually obtained is checked;
    // desktop GL would prove nothing here.
    if (!window.get()->gl().es) GTEST_SKIP() << "the driver gave no GLES context";
    test::TestRuntime t;
    auto& renderer = t.runtime().service<Renderer>();
    ASSERT_TRUE(renderer.attach(*window.get())) << renderer.error();
    EXPECT_TRUE(renderer.error().empty()) << renderer.error();
    GameObject& cam = t.make("Camera");
    cam.transform().setPosition({0, 1, -6});
    cam.addComponent<Camera>();
    t.make("Sun").addComponent<Light>();
    GameObject& box = t.make("Box");
    // At the camera's height and straight ahead of it, so the box covers the centre pixel (160,
    // 90) of the picture.
    box.transform().setPosition({0, 1, 0});
    box.addComponent<MeshRenderer>();
    box.addComponent<Material>().color = {1, 0, 0, 1};
    t.frames(1);
    const Pixels p = renderer.drawOffscreen({320, 180});
    const std::uint8_t* mid = p.at(160, 90);
    // Loose limits on red and blue, since lighting changes the exact shade.
    EXPECT_GT(mid[0], 100);
    EXPECT_LT(mid[2], 60);
}

} // namespace
} // namespace dig
