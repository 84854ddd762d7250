// "Is it on screen" is the main camera's view volume against each renderer's box, worked out the same way
// whether a window draws or not: loose rubble that leaves the view times out alike in both runs.
#include <gtest/gtest.h>

#include <vector>

#include "OffscreenWindow.h"
#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

struct Spot {
    const char* name;
    glm::vec3 at;
    bool seen;
};
// The camera stands at the origin looking along +Z with a 60° vertical view at 16:9.
const std::vector<Spot> kSpots = {
    {"ahead", {0, 0, 10}, true},
    {"behind", {0, 0, -10}, false},
    {"left edge, just inside", {-10.0f, 0, 10}, true},
    {"left edge, just outside", {-12.0f, 0, 10}, false},
    {"above the view", {0, 9, 10}, false},
    {"beyond the far clip", {0, 0, 700}, false},
};

std::vector<MeshRenderer*> stage(test::TestRuntime& t) {
    t.make("Camera").addComponent<Camera>();
    std::vector<MeshRenderer*> out;
    for (const Spot& s : kSpots) {
        GameObject& o = t.make(s.name);
        o.transform().setPosition(s.at);
        out.push_back(&o.addComponent<MeshRenderer>());
    }
    return out;
}

TEST(Visibility, AWindowRunAndAHeadlessRunSeeTheSameRenderers) {
    test::OffscreenWindow window{320, 180};
    DIG_NEED_WINDOW(window);
    test::TestRuntime headless, drawn;
    auto& renderer = drawn.runtime().service<Renderer>();
    ASSERT_TRUE(renderer.attach(*window.get())) << renderer.error();
    const auto quiet = stage(headless);
    const auto shown = stage(drawn);
    headless.frames(1);
    drawn.frames(1);
    RenderStats stats;
    (void)renderer.drawOffscreen({320, 180}, &stats);
    int unseen = 0;
    for (size_t i = 0; i < kSpots.size(); ++i) {
        EXPECT_EQ(quiet[i]->isVisible(), kSpots[i].seen) << kSpots[i].name << " (headless)";
        EXPECT_EQ(shown[i]->isVisible(), kSpots[i].seen) << kSpots[i].name << " (window)";
        unseen += kSpots[i].seen ? 0 : 1;
    }
    EXPECT_EQ(stats.culled, unseen) << "the drawing leaves out exactly what the visibility pass calls unseen";
}

} // namespace
} // namespace dig
