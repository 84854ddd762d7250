// Costs of the earth-moving machines: the excavator's physics step with its trigger handling, and a well
// being built piece by piece.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "earthworks/ExcavatorControl.h"
#include "earthworks/WellConstruction.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace dig {

// Counts the lumps the bucket trigger reports each frame.
class StayCounter : public Component {
public:
    long stays = 0;
    void triggerEntered(Collider&) override { ++stays; }
    void triggerStayed(Collider&) override { ++stays; }
};

DIG_REGISTER_TYPE(StayCounter, t) {}

namespace {

constexpr int kLumps = 50;
constexpr float kStep = 0.02f;

// An excavator whose bucket trigger overlaps 50 sand lumps. The bucket is loaded, so every lump is seen on
// every step and none is taken: the worst steady case of the contact handling.
struct LoadedExcavator {
    Runtime rt;
    ExcavatorControl* ex = nullptr;
    std::vector<Collider*> lumps;
    Collider* trigger = nullptr;

    LoadedExcavator() {
        Scene& s = rt.activeScene();
        GameObject& machine = s.createObject("Excavator");
        machine.addComponent<RigidBody>().setKinematic(true);
        ex = &machine.addComponent<ExcavatorControl>();
        GameObject& body = s.createObject("Body", &machine);
        GameObject& boom = s.createObject("Boom", &body);
        GameObject& arm = s.createObject("Arm", &boom);
        GameObject& bucket = s.createObject("Bucket", &arm);
        bucket.transform().setLocalPosition({0, 1, 3});
        GameObject& trigger = s.createObject("Trigger", &bucket);
        auto& box = trigger.addComponent<BoxCollider>();
        this->trigger = &box;
        box.setSize({3, 3, 3});
        box.setTrigger(true);
        GameObject& water = s.createObject("WaterBucket", &arm);
        water.setActive(false);
        GameObject& grapple = s.createObject("Grapple", &arm);
        grapple.setActive(false);
        ex->body = &body;
        ex->lBow = &boom;
        ex->arm = &arm;
        ex->hand = &bucket;
        ex->waterhand = &water;
        ex->grapple = &grapple;
        ex->grappleleft = &s.createObject("Left", &grapple);
        ex->grappleright = &s.createObject("Right", &grapple);
        ex->silencerParticles = &s.createObject("Smoke", &machine);
        ex->sandInhand = &s.createObject("SandInBucket", &bucket);
        ex->minBody = ex->minLBow = ex->minArm = ex->minHand = -170.0f;
        ex->maxBody = ex->maxLBow = ex->maxArm = ex->maxHand = 170.0f;
        for (int i = 0; i < kLumps + 2; ++i) { // two more, for the proof steps below
            GameObject& lump = s.createObject("Lump" + std::to_string(i));
            lump.setTag("PickAble");
            lump.transform().setPosition({std::sin(float(i)) * 1.0f, 1.0f, 3.0f + std::cos(float(i)) * 1.0f});
            lump.addComponent<BoxCollider>().setSize(glm::vec3(0.4f));
        }
        auto& axes = rt.service<InputAxes>();
        for (const char* a : {"execBody", "execLBow", "execArm", "execHand"}) axes.setAxis(a, 1.0f);
        // One step with the bucket curled in and empty takes a lump: proof that the overlaps are seen.
        ex->pickNow = true;
        rt.frame(kStep);
        if (!ex->picked) std::fprintf(stderr, "the bucket trigger sees no lump\n");
        ex->picked = false;
        rt.frame(kStep); // and a stay takes the next one
        if (!ex->picked) std::fprintf(stderr, "the bucket trigger hears no stays\n");
        for (GameObject* lump : rt.findAllWithTag("PickAble")) lumps.push_back(lump->getComponent<Collider>());
    }
};

// The excavator's own work of one physics step: joints, tool, fall check, and the 50 contacts of that step.
void BM_ExcavatorStepWith50Lumps(benchmark::State& state) {
    LoadedExcavator site;
    for (auto _ : state) {
        site.ex->physicsStep();
        for (Collider* lump : site.lumps) site.ex->triggerStayed(*lump);
    }
}
BENCHMARK(BM_ExcavatorStepWith50Lumps)->Unit(benchmark::kMicrosecond);

// The same step inside a whole runtime frame: the physics world finds the 50 overlaps and delivers them.
// The joints turn one way on one frame and back on the next, so the bucket works every frame yet stays
// over the lumps; the counter shows how many lumps the trigger reported per frame (50 when it is busy).
void BM_ExcavatorFrameWith50Lumps(benchmark::State& state) {
    LoadedExcavator site;
    auto& seen = site.trigger->object().addComponent<StayCounter>();
    site.rt.frame(kStep); // starts the counter
    seen.stays = 0;
    auto& axes = site.rt.service<InputAxes>();
    float direction = 1.0f;
    for (auto _ : state) {
        direction = -direction;
        for (const char* a : {"execBody", "execLBow", "execArm", "execHand"}) axes.setAxis(a, direction);
        site.rt.frame(kStep);
    }
    state.counters["lumpsSeenPerFrame"] =
        static_cast<double>(seen.stays) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (seen.stays < 50 * state.iterations()) state.SkipWithError("the bucket trigger lost its lumps");
}
BENCHMARK(BM_ExcavatorFrameWith50Lumps)->Unit(benchmark::kMicrosecond);

constexpr int kWellPieces = 200;
constexpr float kFrame = 1.0f / 60.0f;

// A builder and a 200-piece well structure that a kinematic body carries into the builder's trigger.
struct WellSite {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    GameObject* well = nullptr;
    WellConstruction* wc = nullptr;

    explicit WellSite(bool arrive = true) {
        Scene& s = rt->activeScene();
        GameObject& builder = s.createObject("WellBuilder");
        auto& trigger = builder.addComponent<BoxCollider>();
        trigger.setTrigger(true);
        builder.addComponent<MeshRenderer>();
        GameObject& piece = s.createObject("Piece");
        piece.addComponent<MeshRenderer>();
        s.createObject("Marker").setTag("Blinking");
        wc = &builder.addComponent<WellConstruction>();
        wc->placingPiece = &piece;
        wc->isAllow = true;
        wc->timeSpeed = 0.01f;
        well = &s.createObject("Well");
        well->setTag("Well");
        well->transform().setPosition({40, 0, 0});
        well->addComponent<RigidBody>().setKinematic(true);
        well->addComponent<BoxCollider>();
        for (int i = 0; i < kWellPieces; ++i) {
            GameObject& slot = s.createObject("Stone" + std::to_string(i), well);
            slot.transform().setLocalPosition({std::cos(float(i)) * 2, 0.05f * float(i), std::sin(float(i)) * 2});
            slot.addComponent<MeshRenderer>().setShapeText("cylinder");
        }
        rt->frame(kFrame);
        if (arrive) well->transform().setPosition({0, 0, 0});
    }
    [[nodiscard]] bool building() const { return well->transform().childCount() < 2 * kWellPieces; }
};

// One frame while the well is being built (one piece lands per frame at this flight time).
void BM_WellBuildingFrame(benchmark::State& state) {
    auto site = std::make_unique<WellSite>();
    for (auto _ : state) {
        if (!site->building()) {
            state.PauseTiming();
            site = std::make_unique<WellSite>();
            state.ResumeTiming();
        }
        site->rt->frame(kFrame);
    }
}
BENCHMARK(BM_WellBuildingFrame)->Unit(benchmark::kMicrosecond);

// The same scene standing still (the well never arrives).
void BM_WellIdleFrame(benchmark::State& state) {
    WellSite site(false);
    for (auto _ : state) site.rt->frame(kFrame);
}
BENCHMARK(BM_WellIdleFrame)->Unit(benchmark::kMicrosecond);

// An empty scene's frame, to subtract from the figures above.
void BM_EmptySceneFrame(benchmark::State& state) {
    Runtime rt;
    for (auto _ : state) rt.frame(kFrame);
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
