/*
 * Checks the small cue and decoration components by advancing a test runtime and reading back what
 * a player would see: the active material, scale, position, rotation and texture offset. The
 * blinking cue comes from a fixture whose building helper must run before any sampling, because it
 * fills in the pointers the sampler reads. The spinner, lift and relay tests build their own
 * scenes. The relays report through event lists that reach a counting component by its registered
 * type and method names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dressing/AnimatObjects.h"
#include "dressing/CollisionDetector.h"
#include "dressing/MoveOfset.h"
#include "dressing/ondisable.h"
#include "dressing/onenable.h"
#include "dressing/onstart.h"
#include "dressing/rotator.h"
#include "earthworks/EarthworksSite.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace dig {

/// Counts the calls of a relay's event list.
class RelayCounter : public Component {
public:
    int calls = 0;
    void hit() { ++calls; }
};

// The event lists in the relay test name their target with the strings "RelayCounter" and "hit",
// so both must be registered under exactly these names.
DIG_REGISTER_TYPE(RelayCounter, t) {
    t.method("hit", &RelayCounter::hit);
}

namespace {

struct BlinkSite : ::testing::Test {
    test::TestRuntime t;
    GameObject* cue = nullptr;
    Material *normal = nullptr, *highlight = nullptr;
    MeshRenderer* renderer = nullptr;

    // The renderer is given neither material directly, so looks() can tell the object's own look
    // from both mat1 and mat2.
    AnimatObjects& blinker(bool blinking, glm::vec3 scale = glm::vec3(1.0f)) {
        GameObject& materials = t.make("Materials");
        normal = &t.make("Normal", &materials).addComponent<Material>();
        highlight = &t.make("Highlight", &materials).addComponent<Material>();
        cue = &t.make("Cue");
        cue->transform().setLocalScale(scale);
        renderer = &cue->addComponent<MeshRenderer>();
        auto& a = cue->addComponent<AnimatObjects>();
        a.blinking = blinking;
        a.mat1 = normal;
        a.mat2 = highlight;
        return a;
    }
    // Which material shows in each frame for `seconds` ("-" for the object's own).
    std::string looks(double seconds) {
        std::string seen;
        // Takes 60 samples per second, so 1.1 s gives 66 of them.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            t.frames(1);
            const Material* m = renderer->activeMaterial();
            const char now = m == highlight ? 'H' : m == normal ? 'N' : '-';
            // Only changes are written down: twelve frames of H in a row add one H. The string
            // shows the order of the looks, not how long each lasted.
            if (seen.empty() || seen.back() != now) seen += now;
        }
        return seen;
    }
};

TEST_F(BlinkSite, AlternatesEveryFifthOfASecondAndStopsOnTheNormalMaterial) {
    AnimatObjects& a = blinker(true);
    // The switches fall near 0.2, 0.4, 0.6, 0.8 and 1.0 s, so 1.1 s covers the object's own look
    // plus five changes and ends on the highlight.
    EXPECT_EQ(looks(1.1), "-HNHNH");
    a.blinking = false;
    // looks() begins a new string, so the leading H is the highlight still showing from before,
    // not a fresh blink.
    EXPECT_EQ(looks(1.0), "HN") << "the cycle under way ends on mat1, and no other starts";
}

TEST_F(BlinkSite, OffAtTheStartNeverTouchesTheMaterial) {
    blinker(false);
    EXPECT_EQ(looks(1.0), "-");
}

TEST_F(BlinkSite, KeepsTheObjectsOwnScale) {
    // A different factor on each axis reveals a cue that resets the scale to 1 or evens it out.
    blinker(true, {2, 0.5f, 3});
    looks(1.0);
    EXPECT_EQ(cue->transform().localScale(), glm::vec3(2, 0.5f, 3));
}

TEST_F(BlinkSite, ThePulseAndTheBobLoopForEver) {
    AnimatObjects& a = blinker(false);
    GameObject& area = t.make("Area");
    GameObject& marker = t.make("Marker");
    a.animatPointingArea = a.animatUpDown = true;
    a.animateArea = &area;
    a.animateObject = &marker;
    float smallest = 1.0f, highest = 0.0f;
    int bottoms = 0;
    float last = 0.0f;
    for (int i = 0; i < 60 * 5; ++i) {
        t.frames(1);
        smallest = std::min(smallest, area.transform().localScale().x);
        const float y = marker.transform().localPosition().y;
        highest = std::max(highest, y);
        // Counts the frames in which the marker is lower than one frame earlier. A jump back gives
        // one such frame per rise, near 1.5, 3.0 and 4.5 s of the 5 s; a gradual descent would
        // give many.
        if (y < last) ++bottoms;
        last = y;
    }
    EXPECT_NEAR(smallest, 0.8f, 0.02f);
    EXPECT_NEAR(highest, 0.44f, 0.01f);
    EXPECT_EQ(bottoms, 3) << "the marker jumps back after every 1.5 s rise";
}

TEST(Spinners, RotatorTumblesAtFifteenThirtyFortyFiveAndMoveOfsetScrollsU) {
    test::TestRuntime t;
    GameObject& spinner = t.make("Spinner");
    spinner.addComponent<rotator>();
    GameObject& belt = t.make("Belt");
    belt.addComponent<MeshRenderer>();
    belt.addComponent<MoveOfset>().scrollSpeed = 0.25f;
    // One frame of 0.1 s turns 15, 30 and 45 degrees per second into the 1.5, 3 and 4.5 degrees
    // expected below.
    t.runtime().advanceFrames(1, 0.1f);
    GameObject& expected = t.make("Expected");
    expected.transform().rotate({1.5f, 3.0f, 4.5f}, Space::Self);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(spinner.transform().rotation(), expected.transform().rotation())), 1.0f,
                1e-5f);
    // Nine more frames bring the total to 1.0 s, and 0.25 per second then gives an offset of 0.25.
    t.runtime().advanceFrames(9, 0.1f);
    EXPECT_NEAR(belt.getComponent<MeshRenderer>()->mainTextureOffset().x, 0.25f, 1e-4f);
    EXPECT_EQ(belt.getComponent<MeshRenderer>()->mainTextureOffset().y, 0.0f);
}

struct LiftCase {
    const char* name;
    float height;
    bool rises;
};

class LiftHeights : public ::testing::TestWithParam<LiftCase> {};

TEST_P(LiftHeights, LiftsAnUpComingObjectOnlyFromHeightEight) {
    test::EarthworksSite s;
    // The box is 40 tall, so both start heights lie inside it and only the height limit decides
    // whether the object rises.
    GameObject& lift = s.box("Lift", {0, 0, 0}, {4, 40, 4}, true);
    lift.addComponent<CollisionDetector>();
    GameObject& thing = s.box("UpComing", {0, GetParam().height, 0}, {1, 1, 1});
    s.kinematic(thing);
    s.steps(50); // 1 s
    const float risen = thing.transform().localPosition().y - GetParam().height;
    if (GetParam().rises) {
        EXPECT_NEAR(risen, 10.0f, 0.5f);
    } else {
        EXPECT_EQ(risen, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, LiftHeights,
                         ::testing::Values(LiftCase{"below8", 7.9f, false}, LiftCase{"at8", 8.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Relays, OnStartFiresOnceAndTheOthersOnEveryChange) {
    test::TestRuntime t;
    RelayCounter& started = t.make("Started").addComponent<RelayCounter>();
    RelayCounter& enabled = t.make("Enabled").addComponent<RelayCounter>();
    RelayCounter& disabled = t.make("Disabled").addComponent<RelayCounter>();
    GameObject& relay = t.make("Relay");
    // Switched off before the relays are added, so this deactivation is not counted and the first
    // activation finds all three event lists filled.
    relay.setActive(false);
    relay.addComponent<onstart>().managerevent.add(
        {Ref<GameObject>(&started.object()), "RelayCounter", "hit", "", {}});
    relay.addComponent<onenable>().managerevent.add(
        {Ref<GameObject>(&enabled.object()), "RelayCounter", "hit", "", {}});
    relay.addComponent<ondisable>().managerevent.add(
        {Ref<GameObject>(&disabled.object()), "RelayCounter", "hit", "", {}});
    for (int i = 0; i < 3; ++i) {
        relay.setActive(true);
        t.frames(1);
        relay.setActive(false);
        t.frames(1);
    }
    EXPECT_EQ(started.calls, 1);
    EXPECT_EQ(enabled.calls, 3);
    EXPECT_EQ(disabled.calls, 3);
}

} // namespace
} // namespace dig
