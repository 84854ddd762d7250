#include <gtest/gtest.h>

#include <filesystem>

#include "OffscreenWindow.h"
#include "platform/camera/Camera.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sky.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

constexpr glm::ivec2 kSize{640, 360};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        DIG_NEED_WINDOW(window);
        renderer = &t.runtime().service<Renderer>();
        ASSERT_TRUE(renderer->attach(*window.get())) << renderer->error();
    }

    GameObject& camera(glm::vec3 at, glm::vec3 euler) {
        GameObject& o = t.make("Camera");
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        o.addComponent<Camera>();
        return o;
    }
    GameObject& solid(const std::string& name, MeshShape shape, glm::vec3 at, glm::vec3 scale, glm::vec4 color,
                      bool transparent = false) {
        GameObject& o = t.make(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        o.addComponent<MeshRenderer>().setShape(shape);
        auto& m = o.addComponent<Material>();
        m.color = color;
        m.transparent = transparent;
        m.shininess = 0.0f;
        return o;
    }
    Light& sun(glm::vec3 euler, float strength = 0.8f) {
        GameObject& o = t.make("Sun");
        o.transform().setEulerAngles(euler);
        auto& l = o.addComponent<Light>();
        l.shadowStrength = strength;
        l.shadowDistance = 40.0f;
        return l;
    }
    /// Draws a frame; pixels are read from the top-left like a screenshot.
    Pixels draw(RenderStats* stats = nullptr) {
        t.frames(1);
        return renderer->drawOffscreen(kSize, stats);
    }
    static glm::vec3 at(const Pixels& p, int x, int yFromTop) {
        const std::uint8_t* c = p.at(x, p.height - 1 - yFromTop);
        return glm::vec3(c[0], c[1], c[2]) / 255.0f;
    }

    test::OffscreenWindow window{320, 180};
    test::TestRuntime t;
    Renderer* renderer = nullptr;
};

// The camera's right (+X of its object) is on the right of the picture, as the scene data means it.
TEST_F(RendererTest, SidesAndColoursComeOutAsAuthored) {
    camera({0, 1, -8}, {0, 0, 0});
    solid("Red", MeshShape::Box, {2.5f, 1, 0}, glm::vec3(2), {1, 0, 0, 1});
    solid("Blue", MeshShape::Box, {-2.5f, 1, 0}, glm::vec3(2), {0, 0, 1, 1});
    const Pixels p = draw();
    // The boxes' centres land at x = 320 ± 97 at this width.
    const glm::vec3 right = at(p, 417, kSize.y / 2), left = at(p, 223, kSize.y / 2);
    EXPECT_GT(right.r, 0.4f);
    EXPECT_LT(right.b, 0.2f);
    EXPECT_GT(left.b, 0.4f);
    EXPECT_LT(left.r, 0.2f);
    const glm::vec3 sky = at(p, kSize.x / 2, 3);
    EXPECT_GT(sky.b, sky.r) << "a blue sky above";
}

// At every shadow map size a light may ask for, changed between frames too.
TEST_F(RendererTest, TheSunCastsAShadowUnderABox) {
    camera({0, 12, 14}, {45, 180, 0}); // looking back towards -Z
    Light& light = sun({60, 0, 0});    // from high up, travelling towards +Z
    solid("Ground", MeshShape::Plane, {0, 0, 0}, {40, 1, 40}, {0.9f, 0.9f, 0.9f, 1});
    solid("Roof", MeshShape::Box, {0, 3, 0}, {3, 0.2f, 3}, {0.9f, 0.9f, 0.9f, 1});
    GameObject& cam = *t.runtime().find("Camera");
    // Project the ground under the roof and a point far from it into the picture.
    auto project = [&](glm::vec3 w) {
        const glm::vec3 v = cam.getComponent<Camera>()->worldToViewportPoint(w, float(kSize.x) / float(kSize.y));
        return glm::ivec2(int(v.x * kSize.x), int(v.y * kSize.y));
    };
    // The roof at 3 m throws its shadow 1.7 m towards +Z; the camera sees that ground past the roof's edge,
    // and the shadow's edge 1.5 m to the side of its middle.
    const glm::ivec2 shaded = project({0, 0, 2.5f}), open = project({6, 0, 2.5f}), inside = project({1.2f, 0, 2.5f});
    for (int size : {2048, 1024, 512}) {
        light.shadowMapSize = size;
        const Pixels p = draw();
        const float dark = at(p, shaded.x, shaded.y).g, lit = at(p, open.x, open.y).g;
        EXPECT_LT(dark, lit * 0.7f) << size << ": shadowed " << dark << " open " << lit;
        EXPECT_LT(at(p, inside.x, inside.y).g, lit * 0.7f) << size << ": the shadow keeps its width";
    }
}

// A light that allows it keeps its shadow map for a frame while the sun's view stays put: the kept map
// still shades the ground, and a moved camera (a new view of the sun's) draws the map again at once.
TEST_F(RendererTest, AKeptShadowMapStillShadesAndAMovedViewDrawsItAgain) {
    GameObject& cam = camera({0, 12, 14}, {45, 180, 0});
    sun({60, 0, 0}).shadowEveryFrames = 2;
    solid("Ground", MeshShape::Plane, {0, 0, 0}, {40, 1, 40}, {0.9f, 0.9f, 0.9f, 1});
    solid("Roof", MeshShape::Box, {0, 3, 0}, {3, 0.2f, 3}, {0.9f, 0.9f, 0.9f, 1});
    auto shade = [&](const Pixels& p) {
        auto project = [&](glm::vec3 w) {
            const glm::vec3 v = cam.getComponent<Camera>()->worldToViewportPoint(w, float(kSize.x) / float(kSize.y));
            return glm::ivec2(int(v.x * kSize.x), int(v.y * kSize.y));
        };
        const glm::ivec2 shaded = project({0, 0, 2.5f}), open = project({6, 0, 2.5f});
        return at(p, shaded.x, shaded.y).g / at(p, open.x, open.y).g;
    };
    std::vector<int> shadowDraws;
    std::vector<float> shades;
    for (int frame = 0; frame < 3; ++frame) {
        RenderStats stats;
        const Pixels p = draw(&stats);
        shadowDraws.push_back(stats.shadowDrawCalls);
        shades.push_back(shade(p));
    }
    EXPECT_GT(shadowDraws[0], 0);
    EXPECT_EQ(shadowDraws[1], 0) << "the second frame keeps the map";
    EXPECT_GT(shadowDraws[2], 0) << "the third draws it again";
    for (float s : shades) EXPECT_LT(s, 0.7f) << "every frame shows the roof's shadow";

    cam.transform().setPosition({0.5f, 12, 14});
    RenderStats moved;
    draw(&moved);
    EXPECT_GT(moved.shadowDrawCalls, 0) << "a new view of the sun's is drawn at once";
}

TEST_F(RendererTest, WaterBlendsWithWhatLiesBelow) {
    camera({0, 6, 0}, {90, 0, 0}); // looking straight down
    solid("Floor", MeshShape::Plane, {0, 0, 0}, {20, 1, 20}, {1, 0, 0, 1});
    solid("Water", MeshShape::Plane, {0, 1, 0}, {4, 1, 4}, {0, 0, 1, 0.5f}, true);
    const Pixels p = draw();
    const glm::vec3 c = at(p, kSize.x / 2, kSize.y / 2), edge = at(p, 5, kSize.y / 2);
    EXPECT_GT(c.r, 0.15f) << "the red floor shows through";
    EXPECT_GT(c.b, 0.15f) << "tinted by the water";
    EXPECT_LT(edge.b, 0.1f) << "beside the water only the floor";
}

// A demolition level's 400 chunks (each its own generated mesh) and a 200-piece well stay within the
// draw-call budget, and what is behind the camera is left out.
TEST_F(RendererTest, ManyPiecesFewDrawCalls) {
    camera({0, 20, -60}, {15, 0, 0});
    sun({50, -30, 0});
    solid("Ground", MeshShape::Plane, {0, 0, 0}, {200, 1, 200}, {0.4f, 0.8f, 0.3f, 1});
    for (int i = 0; i < 400; ++i) {
        auto mesh = std::make_shared<Mesh>(shapes::box());
        for (Vertex& v : mesh->vertices) v.position *= 0.9f + 0.001f * float(i);
        mesh->computeBounds();
        GameObject& o = t.make("Chunk" + std::to_string(i));
        o.transform().setPosition({float(i % 20) - 10.0f, 0.5f + float(i / 20), 10.0f});
        o.addComponent<MeshRenderer>().setMesh(mesh);
        o.addComponent<Material>().color = {0.8f, 0.5f, 0.3f, 1};
    }
    for (int i = 0; i < 200; ++i) {
        const float a = float(i) * 0.35f;
        solid("Piece" + std::to_string(i), i % 2 ? MeshShape::Cylinder : MeshShape::Box,
              {20 + 3 * std::cos(a), 0.25f * float(i / 18), 3 * std::sin(a)}, {0.8f, 0.25f, 0.4f},
              {0.6f + 0.002f * float(i), 0.6f, 0.65f, 1});
    }
    for (int i = 0; i < 50; ++i) solid("Behind" + std::to_string(i), MeshShape::Sphere, {float(i), 1, -90}, glm::vec3(1), {1, 1, 1, 1});
    RenderStats stats;
    (void)draw(&stats);
    EXPECT_LE(stats.drawCalls, 150);
    EXPECT_GE(stats.instances, 600);
    EXPECT_GE(stats.culled, 50);
    RenderStats again;
    (void)draw(&again);
    EXPECT_EQ(again.mergedRebuilds, 0) << "chunks that did not move are not merged again";
}

TEST_F(RendererTest, CaptureAtTwiceTheSize) {
    camera({0, 1, -8}, {0, 0, 0});
    solid("Box", MeshShape::Box, {0, 1, 0}, glm::vec3(2), {1, 0.8f, 0, 1});
    const auto file = t.folder() / "shots" / "Image 1.png";
    t.frames(1);
    // Asked for during the frame, taken from its finished picture.
    t.runtime().service<ScreenCapture>().capture(file, 2);
    renderer->render();
    auto png = readImageFile(file);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, window.get()->drawableSize().x * 2);
    EXPECT_EQ(png->height, window.get()->drawableSize().y * 2);
    const std::uint8_t* mid = png->at(png->width / 2, png->height / 2);
    EXPECT_GT(mid[0], 150);
    EXPECT_EQ(mid[3], 255);
    EXPECT_EQ(t.runtime().service<ScreenCapture>().written(), 1);
}

TEST_F(RendererTest, ParticlesFaceTheCamera) {
    camera({0, 0, -6}, {0, 0, 0});
    GameObject& o = t.make("Puff");
    auto& ps = o.addComponent<ParticleSystem>();
    ps.shape = EmitterShape::Point;
    ps.speed = 0.0f;
    ps.gravityScale = 0.0f;
    ps.rate = 0.0f;
    ps.burst = 1;
    ps.startSize = ps.endSize = 2.0f;
    ps.startColor = ps.endColor = {1, 1, 1, 1};
    ps.lifetime = 100.0f;
    ps.play();
    t.frames(3);
    RenderStats stats;
    const Pixels p = draw(&stats);
    ASSERT_GE(ps.particleCount(), 1u);
    EXPECT_GE(stats.particles, 1);
    const glm::vec3 c = at(p, kSize.x / 2, kSize.y / 2);
    EXPECT_GT(c.r + c.g + c.b, 2.7f) << "a white puff in the middle";
}

// The interface: a button where its layout puts it, its label, and its pressed look at once.
TEST_F(RendererTest, InterfaceButtonWhereTheLayoutPutsIt) {
    t.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"name": "Play", "components": [
        {"type": "RectTransform", "anchoredPosition": [320, -160], "sizeDelta": [240, 160]},
        {"type": "Image", "sprite": "", "color": [0.2, 0.8, 0.3, 1]}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "sizeDelta": [240, 160]},
          {"type": "Text", "text": "GO", "fontSize": 90, "color": [0, 0, 0, 1], "alignment": 4}]}]}]}]})");
    // The 1280×720 layout drawn at 640×360 is halved: the button's centre (960, 520) of the layout lands on
    // (480, 260), and the button spans 420..540 across and 220..300 down.
    const Pixels p = draw();
    const glm::vec3 face = at(p, 440, 232), outside = at(p, 480, 120), leftEdge = at(p, 423, 260);
    EXPECT_GT(face.g, 0.6f);
    EXPECT_LT(face.r, 0.35f);
    EXPECT_GT(leftEdge.g, 0.6f);
    EXPECT_LT(outside.g - outside.b, 0.2f) << "the sky above the button";
    int letterPixels = 0;
    for (int y = 225; y < 295; ++y)
        for (int x = 425; x < 535; ++x) letterPixels += at(p, x, y).g < 0.2f;
    EXPECT_GT(letterPixels, 200) << "the black label";

    // Unchanged, the interface is drawn from the vertices already sent, and looks the same.
    RenderStats still;
    const Pixels again = draw(&still);
    EXPECT_EQ(still.uiUploads, 0);
    EXPECT_EQ(still.uiDrawCalls, 1);
    EXPECT_NEAR(at(again, 440, 232).g, face.g, 0.01f);
    EXPECT_GT(at(again, 423, 260).g, 0.6f);

    // A finger on it darkens the face and shrinks the button about its centre at once: sent again.
    t.runtime().find("Play")->getComponent<Button>()->pointerPressed(PointerEvent{});
    RenderStats changed;
    const Pixels pressed = draw(&changed);
    EXPECT_EQ(changed.uiUploads, 1);
    EXPECT_LT(at(pressed, 440, 232).g, face.g - 0.05f);
    const glm::vec3 edge = at(pressed, 423, 260);
    EXPECT_LT(edge.g - edge.b, 0.2f) << "the left edge moved in";

    // Text changed to the same number of quads is sent again too.
    t.runtime().find("Label")->getComponent<Text>()->setText("OK");
    RenderStats relabelled;
    (void)draw(&relabelled);
    EXPECT_EQ(relabelled.uiUploads, 1);
}

} // namespace
} // namespace dig
