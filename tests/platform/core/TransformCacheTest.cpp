// World values are kept between changes. These check that each way of changing a pose reaches every
// transform below it, and that a kept value is bit for bit the one worked out from scratch (headless runs
// must not change by caching).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/tween/TweenEngine.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

std::vector<const Transform*> chainFromRoot(const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* p = &t; p; p = p->parent()) chain.insert(chain.begin(), p);
    return chain;
}

// The same expressions as the transform's own, evaluated root first with nothing kept.
glm::mat4 worldFromScratch(const Transform& t) {
    glm::mat4 m(1.0f);
    bool first = true;
    for (const Transform* p : chainFromRoot(t)) {
        m = first ? p->localMatrix() : m * p->localMatrix();
        first = false;
    }
    return m;
}
glm::quat rotationFromScratch(const Transform& t) {
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    bool first = true;
    for (const Transform* p : chainFromRoot(t)) {
        q = first ? p->localRotation() : glm::normalize(q * p->localRotation());
        first = false;
    }
    return q;
}
glm::vec3 scaleFromScratch(const Transform& t) {
    glm::vec3 s(1.0f);
    for (const Transform* p : chainFromRoot(t)) s *= p->localScale();
    return s;
}

template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// Every kept world value of `t` equals the one from scratch, bit for bit.
::testing::AssertionResult keptValuesAreFresh(const Transform& t) {
    const glm::mat4 world = worldFromScratch(t);
    if (!sameBits(t.worldMatrix(), world)) return ::testing::AssertionFailure() << t.object().name() << ": world matrix";
    const glm::vec3 position =
        t.parent() ? glm::vec3(worldFromScratch(*t.parent()) * glm::vec4(t.localPosition(), 1.0f)) : t.localPosition();
    if (!sameBits(t.position(), position)) return ::testing::AssertionFailure() << t.object().name() << ": position";
    if (!sameBits(t.rotation(), rotationFromScratch(t)))
        return ::testing::AssertionFailure() << t.object().name() << ": rotation";
    if (!sameBits(t.lossyScale(), scaleFromScratch(t)))
        return ::testing::AssertionFailure() << t.object().name() << ": scale";
    const glm::vec3 probe(0.3f, -1.2f, 2.5f);
    if (!sameBits(t.inverseTransformPoint(probe), glm::vec3(glm::inverse(world) * glm::vec4(probe, 1.0f))))
        return ::testing::AssertionFailure() << t.object().name() << ": inverse";
    return ::testing::AssertionSuccess();
}

// A chain Root/A/B/C/D/E/F/Leaf and a second branch Root/Side/SideChild; every change of any pose on the
// way, or of a parent, must reach the leaf even when its values were read (and kept) just before.
TEST(TransformCache, EveryChangeAlongADeepChainReachesEveryTransformBelow) {
    test::TestRuntime t;
    std::vector<GameObject*> chain{&t.make("Root")};
    for (const char* name : {"A", "B", "C", "D", "E", "F", "Leaf"}) chain.push_back(&t.make(name, chain.back()));
    GameObject& side = t.make("Side", chain[0]);
    GameObject& sideChild = t.make("SideChild", &side);
    for (size_t i = 0; i < chain.size(); ++i) {
        Transform& tr = chain[i]->transform();
        tr.setLocalPosition({0.5f * static_cast<float>(i), 1.0f, -0.25f});
        tr.setLocalEulerAngles({7.0f * static_cast<float>(i), 11.0f, 3.0f});
        tr.setLocalScale({1.1f, 0.9f, 1.0f});
    }
    side.transform().setLocalPosition({-4, 0, 2});
    Transform& root = chain[0]->transform();
    Transform& b = chain[2]->transform();
    Transform& d = chain[4]->transform();
    Transform& leaf = chain.back()->transform();

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"root moved", [&] { root.setLocalPosition({3, 0, 1}); }},
        {"root turned", [&] { root.setLocalRotation(Transform::fromEuler({0, 40, 0})); }},
        {"middle stepped by Euler angles", [&] { d.setLocalEulerAngles({20, 5, 350}); }},
        {"middle scaled", [&] { b.setLocalScale({2, 1, 0.5f}); }},
        {"middle placed in world space", [&] { d.setPosition({1, 2, 3}); }},
        {"middle turned in world space", [&] { b.setRotation(Transform::fromEuler({10, 20, 30})); }},
        {"middle world Euler angles", [&] { d.setEulerAngles({0, 90, 0}); }},
        {"middle moved and turned at once", [&] { b.setPositionAndRotation({0, 5, 0}, Transform::fromEuler({0, 0, 45})); }},
        {"middle translated in its own axes", [&] { d.translate({0, 0, 1}); }},
        {"middle translated in world axes", [&] { d.translate({1, 0, 0}, Space::World); }},
        {"middle rotated in its own axes", [&] { b.rotate({0, 15, 0}); }},
        {"middle rotated in world axes", [&] { b.rotate({5, 0, 0}, Space::World); }},
        {"middle looks at a point", [&] { d.lookAt({10, 0, 10}); }},
        {"middle re-parented keeping its world pose", [&] { d.setParent(&sideChild.transform()); }},
        {"middle re-parented keeping its local pose", [&] { d.setParent(&b, false); }},
        {"middle made a root", [&] { b.setParent(nullptr, false); }},
        {"root of the side branch put under the leaf's old chain", [&] { b.setParent(&side.transform()); }},
        {"leaf itself moved", [&] { leaf.setLocalPosition({0, 0, 9}); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Read everything first so each transform holds kept values that the change makes stale.
        for (GameObject* o : chain) ASSERT_TRUE(keptValuesAreFresh(o->transform()));
        const unsigned leafVersion = leaf.version();
        const glm::mat4 before = leaf.worldMatrix();
        c.apply();
        for (GameObject* o : chain) EXPECT_TRUE(keptValuesAreFresh(o->transform()));
        EXPECT_TRUE(keptValuesAreFresh(side.transform()));
        EXPECT_TRUE(keptValuesAreFresh(sideChild.transform()));
        EXPECT_NE(leaf.version(), leafVersion) << "caches keyed on the version see the change";
        EXPECT_FALSE(sameBits(leaf.worldMatrix(), before)) << "the change moved the leaf";
    }
}

// A child made under a parent whose values are kept, and a copy of a subtree, start from the right pose.
TEST(TransformCache, NewChildrenAndCopiesStartFromTheirParentsCurrentPose) {
    test::TestRuntime t;
    GameObject& parent = t.make("Parent");
    parent.transform().setLocalPosition({5, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    ASSERT_TRUE(keptValuesAreFresh(parent.transform()));
    GameObject& child = t.make("Child", &parent);
    child.transform().setLocalPosition({0, 0, 2});
    EXPECT_TRUE(keptValuesAreFresh(child.transform()));
    GameObject& grandChild = t.make("GrandChild", &child);
    ASSERT_TRUE(keptValuesAreFresh(grandChild.transform()));
    GameObject& copy = t.runtime().instantiate(child, &parent);
    copy.transform().setLocalPosition({0, 3, 0});
    EXPECT_TRUE(keptValuesAreFresh(copy.transform()));
    ASSERT_EQ(copy.transform().childCount(), 1);
    EXPECT_TRUE(keptValuesAreFresh(*copy.transform().child(0)));
    EXPECT_FALSE(sameBits(copy.transform().child(0)->worldMatrix(), grandChild.transform().worldMatrix()));
}

// Physics, tweens, animations and cameras all write poses; a child of the object each one moves, and the
// renderer on that child, follow within the same frame.
TEST(TransformCache, PosesWrittenByEachWriterReachChildrenAndTheirRenderers) {
    struct Writer {
        const char* what;
        // Builds the moving object in the scene and returns it; frames are stepped afterwards.
        std::function<GameObject&(test::PhysicsScene&)> build;
    };
    const std::vector<Writer> writers = {
        {"rigid body falling",
         [](test::PhysicsScene& s) -> GameObject& {
             GameObject& o = s.box("Crate", {0, 5, 10}, {1, 1, 1});
             s.body(o).setVelocity({0, 0, 0});
             return o;
         }},
        {"move and turn tweens",
         [](test::PhysicsScene& s) -> GameObject& {
             GameObject& o = s.t.make("Hook");
             o.transform().setPosition({0, 0, 10});
             s.t.runtime().tweens().move(o, {3, 1, 12}, 0.5f);
             s.t.runtime().tweens().rotate(o, {0, 90, 0}, 0.5f);
             return o;
         }},
        {"animation clip",
         [](test::PhysicsScene& s) -> GameObject& {
             s.t.loadJson(R"({"name": "anim", "objects": [
               {"name": "Arm", "position": [0, 0, 10], "components": [{"type": "Animation",
                 "clip": "swing", "playOnStart": true, "clips": [{"name": "swing", "tracks": [
                   {"value": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]},
                   {"value": "position", "keys": [{"time": 0, "value": [0, 0, 10]}, {"time": 1, "value": [2, 0, 10]}]}]}]}]}]})");
             return *s.t.scene().findPath("Arm");
         }},
        {"chase camera",
         [](test::PhysicsScene& s) -> GameObject& {
             GameObject& truck = s.t.make("Truck");
             truck.transform().setPosition({20, 0, 20});
             s.t.runtime().tweens().move(truck, {30, 0, 20}, 0.5f); // the camera chases it
             GameObject& cam = s.t.make("Cam");
             cam.addComponent<ChaseCamera>().target = &truck;
             return cam;
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        test::PhysicsScene s;
        GameObject& mover = w.build(s);
        GameObject& child = s.t.make("Child", &mover);
        child.transform().setLocalPosition({0, 1, 0.5f});
        GameObject& grandChild = s.t.make("Lamp", &child);
        grandChild.transform().setLocalPosition({0.2f, 0, 0});
        auto& lamp = grandChild.addComponent<MeshRenderer>();
        s.steps(1);
        const glm::vec3 start = grandChild.transform().position();
        for (int i = 0; i < 25; ++i) {
            s.steps(1);
            ASSERT_TRUE(keptValuesAreFresh(child.transform())) << "step " << i;
            ASSERT_TRUE(keptValuesAreFresh(grandChild.transform())) << "step " << i;
            const Bounds expected = lamp.mesh()->bounds().transformed(worldFromScratch(grandChild.transform()));
            ASSERT_TRUE(sameBits(lamp.worldBounds(), expected)) << "step " << i;
        }
        EXPECT_GT(glm::length(grandChild.transform().position() - start), 0.1f) << "the writer moved it";
        // What the renderer gathered at the end of the last frame is the pose it ended with.
        const auto& items = s.t.runtime().service<RenderWorld>().items();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_TRUE(sameBits(items[0].world, worldFromScratch(grandChild.transform())));
    }
}

} // namespace
} // namespace dig
