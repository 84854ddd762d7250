/*
 * Checks four effects that react to contact: a heap and a pool raised by falling particles, a
 * river that ends the run, and a scraper that removes debris and switches dust on. Particle tests
 * aim a stream at a box with pourOnto and wait for its hits. Trigger tests park kinematic boxes
 * out of reach, step once, then move them into contact and step again so the contact is noticed.
 * Each test builds its own EarthworksSite, with time moving 0.02 s per step.
 */
#include <gtest/gtest.h>

#include <string>

#include "earthworks/DigWater.h"
#include "earthworks/EarthworksSite.h"
#include "earthworks/SandParticles.h"
#include "earthworks/WaterFlow.h"
#include "earthworks/scratcherLogic.h"
#include "flow/ProgressBar.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"

namespace dig {
namespace {

// A narrow stream of particles pouring straight down from 5 m above `at`.
ParticleSystem& pourOnto(test::EarthworksSite& s, const std::string& name, glm::vec3 at) {
    GameObject& o = s.make(name, nullptr, at + glm::vec3(0, 5, 0));
    o.transform().setLocalEulerAngles({90, 0, 0}); // forward points down
    auto& ps = o.addComponent<ParticleSystem>();
    // Two degrees over the 5 m drop is a drift of about 0.17 m, well inside the boxes the streams
    // are aimed at.
    ps.coneAngle = 2.0f;
    ps.rate = 40.0f;
    ps.speed = 4.0f;
    ps.collides = true;
    return ps;
}

TEST(SandParticles, TheHeapRisesOnceToItsLevelHeightAndThenReportsOneTask) {
    // When rises is false, height and seconds are not read, which is why level 4 leaves them at
    // zero.
    struct Case {
        int level;
        bool rises;
        float height;
        double seconds;
    };
    for (const Case c : {Case{7, true, 7.84f, 10.0}, Case{9, true, 10.0f, 15.0}, Case{4, false, 0.0f, 0.0}}) {
        test::EarthworksSite s(c.level);
        auto& bar = s.make("TaskProgress").addComponent<ProgressBar>();
        // With a total of three, the single task reported by the heap leaves the bar unfinished.
        bar.totalObjects = 3;
        GameObject& heap = s.box("UpComing", {0, 0, 0}, {4, 1, 4});
        s.box("Rock", {10, 0, 0}, {2, 1, 2});
        pourOnto(s, "SandPour", {0, 0, 0}).object().addComponent<SandParticles>();
        pourOnto(s, "OtherPour", {10, 0, 0}).object().addComponent<SandParticles>();

        // The guard ends the wait after 200 steps, 4 s, if no hit comes. At 4 m/s the first
        // particle needs little more than a second to fall.
        int guard = 0;
        while (!s.t.log().contains("Collision with: UpComing") && ++guard < 200) s.steps(1);
        // The rise is timed from the first hit, not from the start of the pour, so the fall time
        // does not shift the checks below.
        const double firstHit = s.now();
        EXPECT_TRUE(s.t.log().contains("Collision with: Rock")) << "level " << c.level << ": other hits are only logged";
        s.steps(1);
        if (!c.rises) {
            s.seconds(3.0);
            EXPECT_NE(heap.getComponent<BoxCollider>(), nullptr) << "level " << c.level << " leaves the heap alone";
            EXPECT_EQ(heap.transform().localPosition().y, 0.0f);
            EXPECT_EQ(bar.tasksDone(), 0);
            continue;
        }
        EXPECT_EQ(heap.getComponent<BoxCollider>(), nullptr) << "the collider goes at once";
        // The wait is shortened by the time already spent since the hit. For level 7 that is 10 -
        // 0.1 - 0.02 = 9.88 s, which stops 0.1 s before the rise should end; the 0.2 s that follow
        // step over the end.
        s.seconds(c.seconds - 0.1 - (s.now() - firstHit));
        EXPECT_LT(heap.transform().localPosition().y, c.height) << "level " << c.level;
        EXPECT_EQ(bar.tasksDone(), 0) << "level " << c.level;
        s.seconds(0.2);
        EXPECT_FLOAT_EQ(heap.transform().localPosition().y, c.height) << "level " << c.level;
        EXPECT_EQ(bar.tasksDone(), 1) << "level " << c.level << ": one task when the rise ends";
        // The stream keeps pouring during these 3 s, so a rise that could start again would show
        // up as a second task.
        s.seconds(3.0);
        EXPECT_EQ(bar.tasksDone(), 1) << "level " << c.level << ": the rise happens once";
    }
}

TEST(DigWater, RisesWhileDropsArriveAndStopsAfterTheLastRiseEnds) {
    test::EarthworksSite s;
    GameObject& pool = s.box("Pool", {0, 0, 0}, {4, 1, 4});
    auto& water = pool.addComponent<DigWater>();
    ParticleSystem& rain = pourOnto(s, "Rain", {0, 0, 0});
    s.seconds(2.0);
    const float early = pool.transform().localScale().y;
    s.seconds(2.0);
    const float later = pool.transform().localScale().y;
    EXPECT_GT(early, 1.0f);
    EXPECT_GT(later, early) << "each hit rises from the latest height";
    EXPECT_NEAR(water.objScale, later, 1e-3f) << "stored every frame (before the tweens of that frame)";
    // With the source off no new hits can start a rise. The 2.5 s give the last one time to
    // finish, and the further second shows that the height has settled.
    rain.object().setActive(false);
    s.seconds(2.5);
    const float settled = pool.transform().localScale().y;
    s.seconds(1.0);
    EXPECT_FLOAT_EQ(pool.transform().localScale().y, settled);
}

TEST(WaterFlow, ScrollsItsSurfaceAndEndsTheRunForAnythingTaggedOver) {
    test::EarthworksSite s;
    GameObject& river = s.box("River", {0, 0, 0}, {10, 1, 10}, true);
    auto& surface = river.addComponent<MeshRenderer>();
    river.addComponent<WaterFlow>();
    s.make("Dry").addComponent<WaterFlow>(); // no renderer: nothing to scroll
    // Twenty steps advance the clock by 0.4 s, which moves the offset by 0.04 in x and -0.04 in y.
    s.steps(20);
    const float t = static_cast<float>(s.now());
    EXPECT_NEAR(surface.mainTextureOffset().x, t * 0.1f, 1e-4f);
    EXPECT_NEAR(surface.mainTextureOffset().y, t * -0.1f, 1e-4f);

    GameObject& crate = s.box("Crate", {0, 10, 0}, {1, 1, 1});
    // Being kinematic, the crate stays where it is put instead of falling into the river by
    // itself.
    s.kinematic(crate);
    GameObject& log = s.tagged(s.box("Log", {20, 10, 0}, {1, 1, 1}), "Over");
    s.kinematic(log);
    s.steps(1);
    crate.transform().setPosition({0, 0, 0});
    s.steps(2);
    EXPECT_FALSE(s.gm->gameOverDeclared()) << "untagged things may fall in";
    // The crate is still in the river at this point, so the tag on the log is what makes the
    // difference.
    log.transform().setPosition({1, 0, 0});
    s.steps(2);
    EXPECT_TRUE(s.gm->gameOverDeclared());
}

TEST(ScratcherLogic, RemovesFinishDebrisAndRunsTheDustFiveSecondsAfterEachPiece) {
    test::EarthworksSite s;
    GameObject& scraper = s.box("Scraper", {0, 0, -20}, {1, 1, 1}, true);
    s.kinematic(scraper);
    scraper.addComponent<scratcherLogic>();
    auto& dust = s.make("Dust", &scraper).addComponent<ParticleSystem>();
    dust.emitting = false;
    // A Ref turns false once its object is destroyed, so the checks below can ask about a removed
    // piece without touching a dead pointer.
    Ref<GameObject> bolt(&s.box("Bolt", {0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    Ref<GameObject> chunk1(&s.tagged(s.box("Chunk1", {5, 0, 0}, {0.5f, 0.5f, 0.5f}), "Finish"));
    Ref<GameObject> chunk2(&s.tagged(s.box("Chunk2", {10, 0, 0}, {0.5f, 0.5f, 0.5f}), "Finish"));
    s.steps(1);

    scraper.transform().setPosition({0, 0, 0});
    s.steps(2);
    EXPECT_TRUE(s.t.log().contains("Bolt"));
    EXPECT_TRUE(bolt) << "only debris tagged Finish is scraped away";
    EXPECT_FALSE(dust.emitting);

    scraper.transform().setPosition({5, 0, 0});
    s.steps(2);
    EXPECT_FALSE(chunk1);
    EXPECT_TRUE(dust.emitting);
    s.seconds(2.0);
    scraper.transform().setPosition({10, 0, 0});
    s.steps(2);
    EXPECT_FALSE(chunk2);
    // Counted from the move onto Chunk1, this reaches 0.04 + 2.0 + 0.04 + 2.8 = 4.88 s, and the
    // next wait 5.08 s. Five seconds from Chunk2 would end only at about 7 s, so the stop seen
    // below belongs to the first piece.
    s.seconds(2.8);
    EXPECT_TRUE(dust.emitting);
    s.seconds(0.2);
    EXPECT_FALSE(dust.emitting) << "the first piece's routine stops the dust 5 s after it";
}

} // namespace
} // namespace dig
