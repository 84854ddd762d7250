/*
 * Runs a WellConstruction in simulated physics steps and checks the build that starts when a
 * structure tagged "Well" enters its trigger. The fixture keeps the structure out of reach,
 * arrive() moves it in, and the tests then advance by steps and read what changed: copies added
 * under the structure, the builder's renderer and scale, the camera target, the log and the
 * sounds. The builder's renderer goes off when every child has its copy, and level completion
 * follows a moment later, so the two are checked apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "earthworks/EarthworksSite.h"
#include "earthworks/WellConstruction.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/camera/WallClipGuard.h"
#include "platform/render/MeshRenderer.h"

namespace dig {
namespace {

// A builder with its trigger and renderer, the template piece, a camera rig with wall-clip protection, a
// "Blinking" marker, and a well structure of `pieces` children that a kinematic body carries into the trigger.
struct WellSite : test::EarthworksSite {
    GameObject *builder = nullptr, *piece = nullptr, *well = nullptr, *marker = nullptr;
    GameObject *view5 = nullptr, *view6 = nullptr, *player = nullptr;
    WellConstruction* wc = nullptr;
    MeshRenderer* builderShape = nullptr;
    FreeLookRig* rig = nullptr;
    WallClipGuard* guard = nullptr;
    // Number of children the structure has before any building. placed() subtracts it, so it must
    // match what the constructor creates.
    int pieces = 0;

    // timeSpeed is the flight time of one piece in seconds, so ten pieces at 0.1 take about 1 s.
    // With allow false the structure's arrival changes nothing.
    WellSite(int level, int pieceCount, float timeSpeed, bool allow = true) : EarthworksSite(level), pieces(pieceCount) {
        builder = &box("WellBuilder", {0, 2, 0}, {1, 1, 1}, true);
        builder->transform().setLocalScale(glm::vec3(2.0f));
        builderShape = &builder->addComponent<MeshRenderer>();
        piece = &make("Piece", nullptr, {0, 2, 0});
        piece->addComponent<MeshRenderer>();
        marker = &tagged(make("Marker"), "Blinking");
        view5 = &make("View5");
        view6 = &make("View6");
        player = &make("Player");
        GameObject& cam = make("Rig");
        rig = &cam.addComponent<FreeLookRig>();
        rig->followTarget = player;
        guard = &cam.addComponent<WallClipGuard>();
        wc = &builder->addComponent<WellConstruction>();
        wc->placingPiece = piece;
        wc->level5NewCamTarget = view5;
        wc->level6NewCamTarget = view6;
        wc->isAllow = allow;
        wc->timeSpeed = timeSpeed;

        // Starts 30 units away so that the trigger is entered only when arrive() moves the
        // structure, not while the scene is being set up.
        well = &tagged(box("Well", {30, 0, 0}, {1, 1, 1}), "Well");
        kinematic(*well);
        for (int i = 0; i < pieceCount; ++i) {
            const float a = static_cast<float>(i) * 0.7f;
            // Each slot lies 0.7 rad further round a circle of radius 2 and 0.2 higher than the
            // last, so slot 1 is near (1.53, 0.2, 1.29). No two slots share a position, which
            // makes a copy in the wrong slot show up.
            GameObject& slot = make("Stone" + std::to_string(i), well, {std::cos(a) * 2, 0.2f * i, std::sin(a) * 2});
            slot.transform().setLocalScale({0.6f, 0.3f, 0.4f});
            slot.transform().setLocalEulerAngles({0, glm::degrees(a), 0});
            slot.addComponent<MeshRenderer>().setShapeText("cylinder");
        }
        steps(1);
    }
    /// Carries the structure into the builder's trigger; returns the game time of that step.
    double arrive() {
        well->transform().setPosition({0, 2, 0});
        steps(1);
        return now();
    }
    // Copies become children of the structure next to its own, so the surplus is the number
    // placed. A copy counts from the moment it sets off, not from its landing.
    [[nodiscard]] int placed() const { return well->transform().childCount() - pieces; }
};

TEST(WellConstruction, BuildsTenPiecesShrinkingTheBuilderTo0_9PowTenAndCompletes) {
    WellSite s(2, 10, 0.1f);
    const double start = s.arrive();
    EXPECT_EQ(s.well->tag(), "Untagged");
    EXPECT_FALSE(s.marker->activeSelf());
    EXPECT_FLOAT_EQ(s.guard->closestDistance, 40.0f);
    EXPECT_EQ(s.rig->followTarget.get(), s.player) << "levels other than 5 and 6 keep the camera's target";
    EXPECT_TRUE(s.t.log().contains("Trigger entered with: Well"));

    while (s.builderShape->enabled() && s.now() < start + 5.0) s.steps(1);
    // If the renderer never goes off, the 5 s cap ends the loop and this check fails instead of
    // the test hanging. The tolerance of 0.03 allows the build to end one 0.02 s step early or
    // late.
    EXPECT_NEAR(s.now() - start, 10 * 0.1, 0.03) << "one piece in flight at a time, 0.1 s each";
    // The builder loses a tenth of its size per piece: from 2.0, ten pieces leave about 0.697,
    // which is 0.349 of the start.
    EXPECT_NEAR(s.builder->transform().localScale().x, 2.0f * std::pow(0.9f, 10.0f), 1e-4f);
    EXPECT_NEAR(s.builder->transform().localScale().x / 2.0f, 0.349f, 5e-4f);
    EXPECT_EQ(s.placed(), 10);
    EXPECT_FALSE(s.piece->activeSelf()) << "the template goes when the building ends";
    for (int i = 0; i < 10; ++i) {
        const Transform& slot = *s.well->transform().child(i);
        // Copies are appended behind the ten slots in build order, so the copy for slot i is child
        // 10 + i. Both have the same parent, which makes their local scales comparable.
        const Transform& copy = *s.well->transform().child(10 + i);
        EXPECT_NEAR(glm::distance(copy.position(), slot.position()), 0.0f, 1e-4f) << "piece " << i;
        EXPECT_NEAR(glm::distance(copy.localScale(), slot.localScale()), 0.0f, 1e-4f) << "piece " << i;
        // Only the slots were given a shape, not the template, so a matching mesh has to come from
        // the slot.
        EXPECT_EQ(copy.object().getComponent<MeshRenderer>()->mesh(), slot.object().getComponent<MeshRenderer>()->mesh());
    }
    // Four steps reach 0.08 s, short of the 0.1 s delay, and two more reach 0.12 s, past it.
    // Checking at exactly 0.1 s would depend on rounding.
    s.steps(4);
    EXPECT_FALSE(s.completed());
    s.steps(2);
    EXPECT_TRUE(s.completed()) << "0.1 s after the last piece lands";
}

TEST(WellConstruction, LevelsSixAndSevenEndAfter176And159Pieces) {
    struct Case {
        int level, children, placed;
        bool builderHidden;
    };
    // Levels 6 and 7 cut the build short only if the structure has more children than their limit,
    // and then the builder stays visible. With 100 or 150 children the limit is not reached, so
    // the last child ends the build and hides the builder, as in level 2.
    const Case cases[] = {{6, 180, 176, false}, {7, 180, 159, false}, {2, 180, 180, true},
                          {6, 100, 100, true},  {7, 150, 150, true}};
    for (const Case& c : cases) {
        WellSite s(c.level, c.children, 0.01f);
        s.arrive();
        // 400 steps leave 180 pieces a little over two steps each, and the cap turns a stalled
        // build into a failure.
        for (int i = 0; i < 400 && !s.completed(); ++i) s.steps(1);
        EXPECT_TRUE(s.completed()) << "level " << c.level << ", " << c.children << " pieces";
        EXPECT_EQ(s.placed(), c.placed) << "level " << c.level << ", " << c.children << " pieces";
        EXPECT_EQ(!s.builderShape->enabled(), c.builderHidden) << "level " << c.level << ", " << c.children;
        EXPECT_FALSE(s.piece->activeSelf());
    }
}

TEST(WellConstruction, TurnsTheCameraToTheLevelViewInLevelsFiveAndSix) {
    struct Case {
        int level;
        const char* target;
    };
    for (const Case c : {Case{5, "View5"}, Case{6, "View6"}, Case{7, "Player"}}) {
        // A 0.5 s flight outlasts the single step in arrive(), so the camera must turn when the
        // build starts, not when it ends.
        WellSite s(c.level, 3, 0.5f);
        s.arrive();
        EXPECT_EQ(s.placed(), 1) << "the first piece is flying";
        EXPECT_EQ(s.rig->followTarget->name(), c.target) << "level " << c.level;
    }
}

// Levels 5 and 6 need their free-look camera to turn it to the well, and say so once when the scene has
// none; a level that watches the well through a camera of another kind builds it without a word.
TEST(WellConstruction, OnlyTheLevelsThatTurnTheCameraMissAFreeLookRig) {
    for (int level : {5, 6, 7, 2}) {
        WellSite s(level, 3, 0.1f);
        // The guard sits on the same object, so neither rig nor guard may be used after this.
        s.t.runtime().destroy(s.rig->object());
        s.steps(1);
        s.arrive();
        for (int i = 0; i < 100 && !s.completed(); ++i) s.steps(1);
        EXPECT_TRUE(s.completed()) << "level " << level;
        EXPECT_EQ(s.t.log().count("WellConstruction: the scene has no FreeLookRig"), level == 5 || level == 6 ? 1 : 0)
            << "level " << level;
    }
}

TEST(WellConstruction, WaitsForPermissionAndCompletesAtOnceForAnEmptyStructure) {
    {
        WellSite s(2, 4, 0.1f, false);
        s.arrive();
        s.seconds(1.0);
        EXPECT_EQ(s.well->tag(), "Well") << "without isAllow nothing changes";
        EXPECT_TRUE(s.marker->activeSelf());
        EXPECT_EQ(s.placed(), 0);
    }
    {
        // With no children there is no flight to wait for: the builder hides within the arrival
        // step, and six steps cover the delay before completion.
        WellSite s(2, 0, 0.1f);
        s.arrive();
        EXPECT_FALSE(s.builderShape->enabled());
        s.steps(6);
        EXPECT_TRUE(s.completed());
    }
}

// Each piece tocks on the builder's source as it lands, not as it sets off, each a step further up a
// five-note scale; without a source the well builds in silence and says so once.
TEST(WellConstruction, EachLandingPieceTocksOneStepUpTheScale) {
    // Seven pieces are two more than the scale has notes, so the run also shows the pitch starting
    // over at the sixth.
    WellSite s(2, 7, 0.1f);
    auto& source = s.builder->addComponent<AudioSource>();
    const double start = s.arrive();
    EXPECT_EQ(source.playCount(), 0) << "the first piece is still flying";
    std::vector<float> pitches;
    while (s.builderShape->enabled() && s.now() < start + 5.0) {
        s.steps(1);
        for (const std::string& clip : source.takeOneShots()) {
            EXPECT_EQ(clip, "pieceTock");
            // The pitch belongs to the source, not to the shot, and the next landing changes it.
            // It has to be read in the step that played the sound; at 0.1 s per piece no step
            // holds two landings.
            pitches.push_back(source.pitch);
        }
    }
    // These ratios are exact in binary floating point, so comparing with plain equality works
    // here.
    EXPECT_EQ(pitches, (std::vector<float>{1.0f, 1.125f, 1.25f, 1.5f, 1.6875f, 1.0f, 1.125f}));
    EXPECT_EQ(ClipSynth::soundFor("pieceTock").value_or(""), "tock");

    WellSite quiet(2, 4, 0.1f);
    quiet.arrive();
    quiet.seconds(1.0);
    EXPECT_TRUE(quiet.completed());
    EXPECT_EQ(quiet.t.log().count("WellConstruction: WellBuilder has no audio source"), 1);
}

} // namespace
} // namespace dig
