/*
 * Drives UI zones through runtime frames and compares the lines their enter and leave callbacks
 * write to the captured log. The tests build zones with zoneAt, move them by anchored position,
 * run frames, then clear the log so old lines don't spoil the next comparison. The larger test
 * feeds the same positions to ZoneReference, a brute-force model that carries its overlapping
 * pairs between frames and so must be stepped once per runtime frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Reflect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Zone2D.h"
#include "support/TestRuntime.h"

namespace dig {

/// Logs "<object> entered|left <other>" for its zone events.
class ZoneLog : public Component {
public:
    void zoneEntered(GameObject& other) override { runtime().log().write(object().name() + " entered " + other.name()); }
    void zoneExited(GameObject& other) override { runtime().log().write(object().name() + " left " + other.name()); }
};

DIG_REGISTER_TYPE(ZoneLog, t) {}

namespace {

using test::TestRuntime;
using Lines = std::vector<std::string>;

// All zones start as 100 by 100 squares at y 0, so x alone decides whether two of them meet.
GameObject& zoneAt(TestRuntime& t, const std::string& name, float x, bool trigger) {
    GameObject& o = t.make(name);
    auto& r = o.addComponent<RectTransform>();
    r.anchoredPosition = {x, 0};
    r.sizeDelta = {100, 100};
    o.addComponent<Zone2D>().isTrigger = trigger;
    o.addComponent<ZoneLog>();
    return o;
}

TEST(UiZones, OverlapsWithATriggerAreToldToBothSidesOnceWhenTheyBeginAndEnd) {
    TestRuntime t;
    zoneAt(t, "Centre", 0, true);
    GameObject& button = zoneAt(t, "Button", 300, false);
    zoneAt(t, "Other", 300, false); // two plain zones never meet
    t.frames(1);
    EXPECT_TRUE(t.log().captured().empty());

    // Centres 50 apart with widths of 100 overlap; the 200 used further down is clear of it.
    button.getComponent<RectTransform>()->anchoredPosition.x = 50;
    // Three frames but one pair of lines: an overlap that merely goes on is silent.
    t.frames(3);
    EXPECT_EQ(t.log().captured(), (Lines{"Centre entered Button", "Button entered Centre"}));
    t.log().clearCapture();

    button.getComponent<RectTransform>()->anchoredPosition.x = 200;
    t.frames(1);
    EXPECT_EQ(t.log().captured(), (Lines{"Centre left Button", "Button left Centre"}));
    t.log().clearCapture();

    button.getComponent<RectTransform>()->anchoredPosition.x = 0;
    t.frames(1);
    t.log().clearCapture();
    // No frame runs before the check, so the line must come from the switch-off itself.
    button.setActive(false); // switching off leaves at once
    EXPECT_EQ(t.log().captured(), (Lines{"Centre left Button"}));
    t.log().clearCapture();
    button.setActive(true);
    t.frames(1);
    EXPECT_EQ(t.log().captured(), (Lines{"Centre entered Button", "Button entered Centre"}));
}

// Every pair compared with every other, in switch-on order: what the zone check must report, event for event.
struct ZoneReference {
    // Kept in the order the overlaps began, which is also the order their ends are reported in.
    std::vector<std::pair<GameObject*, GameObject*>> overlapping;

    static bool touching(GameObject& a, GameObject& b) {
        const Zone2D& za = *a.getComponent<Zone2D>();
        const Zone2D& zb = *b.getComponent<Zone2D>();
        return (za.isTrigger || zb.isTrigger) && za.rect().overlaps(zb.rect());
    }
    // Ends come out before beginnings, and beginnings follow the index order of the zones, so the
    // caller must pass the same order every frame.
    Lines frame(const std::vector<GameObject*>& zones) {
        Lines out;
        std::vector<std::pair<GameObject*, GameObject*>> kept;
        for (auto& [a, b] : overlapping) {
            if (touching(*a, *b)) {
                kept.emplace_back(a, b);
                continue;
            }
            out.push_back(a->name() + " left " + b->name());
            out.push_back(b->name() + " left " + a->name());
        }
        overlapping = kept;
        for (size_t i = 0; i < zones.size(); ++i)
            for (size_t j = i + 1; j < zones.size(); ++j) {
                const std::pair<GameObject*, GameObject*> p{zones[i], zones[j]};
                // Searching kept is enough, since i < j visits each pair once and puts the lower
                // index first, matching how it was stored.
                if (!touching(*p.first, *p.second) || std::find(kept.begin(), kept.end(), p) != kept.end()) continue;
                overlapping.push_back(p);
                out.push_back(p.first->name() + " entered " + p.second->name());
                out.push_back(p.second->name() + " entered " + p.first->name());
            }
        return out;
    }
};

// Sixty zones of mixed sizes wandering over a small area, many touching at once, some with a size of their
// own, one with a NaN position: every frame's events match the all-pairs reference, in the same order.
TEST(UiZones, ManyMovingZonesGiveTheSameEventsAsComparingEveryPair) {
    TestRuntime t;
    // A fixed seed repeats the run, though another standard library may draw different values from
    // the distributions.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(-400.0f, 400.0f);
    std::uniform_real_distribution<float> extent(0.0f, 160.0f);
    std::vector<GameObject*> zones;
    for (int i = 0; i < 60; ++i) {
        GameObject& o = zoneAt(t, "Z" + std::to_string(i), where(rng), i % 3 == 0);
        o.getComponent<RectTransform>()->sizeDelta = {extent(rng), extent(rng)};
        if (i % 7 == 0) o.getComponent<Zone2D>()->size = {extent(rng), extent(rng)};
        zones.push_back(&o);
    }
    zones[5]->getComponent<RectTransform>()->anchoredPosition.x = std::numeric_limits<float>::quiet_NaN();
    ZoneReference reference;
    size_t events = 0;
    for (int f = 0; f < 40; ++f) {
        for (GameObject* z : zones) {
            // Skipped so its NaN stays as set and never goes through the clamp.
            if (z == zones[5]) continue;
            auto& r = *z->getComponent<RectTransform>();
            // Steps of at most 40 units per axis let overlaps last over several frames as well as
            // begin and end.
            r.anchoredPosition += glm::vec2(where(rng), where(rng)) * 0.1f;
            r.anchoredPosition = glm::clamp(r.anchoredPosition, glm::vec2(-400.0f), glm::vec2(400.0f));
        }
        t.frames(1);
        const Lines expected = reference.frame(zones);
        // Stops at the first mismatch, naming the frame.
        ASSERT_EQ(t.log().captured(), expected) << "frame " << f;
        // Counts lines, two for each beginning or end.
        events += expected.size();
        t.log().clearCapture();
    }
    EXPECT_GT(events, 200u) << "the zones should meet often enough to test something";
}

} // namespace
} // namespace dig
