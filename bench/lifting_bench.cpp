// Costs of the lifting machines: one physics step of the cranes' components together (the tower crane, both
// mobile cranes, the touch mapping and a grapple hook with 50 loose logs in its trigger), and the whole
// headless frame of that scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "earthworks/FreakManager.h"
#include "lifting/CranController.h"
#include "lifting/Hook.h"
#include "lifting/MobileCran.h"
#include "lifting/MobileTowerCrane.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace dig {
namespace {

constexpr int kLogs = 50;
constexpr float kStep = 0.02f;

struct CraneSite {
    Runtime rt;
    CranController* tower = nullptr;
    MobileTowerCrane* mobileTower = nullptr;
    MobileCran* truck = nullptr;
    FreakManager* freak = nullptr;
    Hook* hook = nullptr;
    std::vector<Collider*> logs;

    GameObject& make(const std::string& name, GameObject* parent = nullptr, glm::vec3 at = glm::vec3(0.0f)) {
        GameObject& o = rt.activeScene().createObject(name, parent);
        o.transform().setLocalPosition(at);
        return o;
    }

    CraneSite() {
        GameObject& crane = make("TowerCrane");
        tower = &crane.addComponent<CranController>();
        tower->audioSource = &crane.addComponent<AudioSource>();
        GameObject& slew = make("Slew", &crane, {0, 20, 0});
        GameObject& trolley = make("Trolley", &slew, {0, 0, 20});
        GameObject& rope = make("Rope", &trolley);
        tower->rotatPart = &slew;
        tower->scrollPart = &trolley;
        tower->rope = &rope;
        tower->hookPosition = &make("RopeEnd", &rope, {0, -1.8f, 0});
        tower->base1 = &make("BaseMarker");
        tower->basePoint = &make("BasePoint", &trolley, {0, -19.5f, 0});
        tower->minRotatePart = -170.0f;
        tower->maxRotatePart = 170.0f;

        tower->hook = &make("TowerHook");
        // A grapple tool beside it: a kinematic trigger holding a load over 50 logs.
        GameObject& tool = make("Hook", nullptr, {0, 1, 20});
        tool.addComponent<RigidBody>().setKinematic(true);
        auto& box = tool.addComponent<BoxCollider>();
        box.setSize({6, 3, 6});
        box.setTrigger(true);
        hook = &tool.addComponent<Hook>();
        GameObject& load = make("Load", &tool, {0, -0.9f, 0});
        load.addComponent<BoxCollider>().setSize({1, 0.5f, 1});
        hook->placingObject = &load;
        hook->isPick = true;
        for (int i = 0; i < kLogs; ++i) {
            GameObject& log = make(
                "Log" + std::to_string(i), nullptr,
                {std::sin(float(i)) * 2.0f, 0.4f + 0.05f * float(i % 5), 20.0f + std::cos(float(i)) * 2.0f});
            log.setTag("wood");
            // Lying still on the ground (no body of their own), so every one stays in the trigger.
            log.addComponent<CapsuleCollider>();
        }

        GameObject& tall = make("MobileTowerCrane", nullptr, {30, 0, 0});
        mobileTower = &tall.addComponent<MobileTowerCrane>();
        mobileTower->audioSource = &tall.addComponent<AudioSource>();
        GameObject& body = make("Body", &tall);
        GameObject& boom = make("Boom", &body, {0, 2, 0});
        GameObject& first = make("Section1", &boom);
        first.transform().setLocalEulerAngles({0, -90, 0});
        GameObject& second = make("Section2", &first);
        GameObject& towerRope = make("Rope", &second, {0, 0, 3});
        mobileTower->body = &body;
        mobileTower->lBow = &boom;
        mobileTower->extendPart1 = &first;
        mobileTower->extendPart2 = &second;
        mobileTower->rope = &towerRope;
        mobileTower->followPoint = &make("RopeEnd", &towerRope, {0, -1, 0});
        mobileTower->hook = &make("TowerHook");
        mobileTower->minBody = mobileTower->minLBow = -170.0f;
        mobileTower->maxBody = mobileTower->maxLBow = 170.0f;

        GameObject& lorry = make("MobileCrane", nullptr, {-30, 0, 0});
        truck = &lorry.addComponent<MobileCran>();
        GameObject& truckBody = make("Body", &lorry, {0, 1, 0});
        truck->body = &truckBody;
        truck->cranRod = &make("Rod", &truckBody);
        GameObject& truckRope = make("Rope");
        truck->rope = &truckRope;
        truck->position = &make("RodTip", &truckBody, {0, 5, 4});
        truck->hookPosition = &make("RopeEnd", &truckRope, {0, -1, 0});
        truck->hookParent = &make("HookAssembly");
        truck->hook = &make("Hook", truck->hookParent.get());
        truck->magnet = &make("Magnet", truck->hookParent.get());
        truck->rainParitcles = &make("Rain");
        truck->SilencerParticles = &make("Exhaust", &lorry);
        truck->minBody = -170.0f;
        truck->maxBody = 170.0f;
        truck->StateBody = 1;
        truck->StateLBow = 1;
        truck->DownUpStat = 1;

        freak = &make("Freak").addComponent<FreakManager>();
        freak->Crane = tower;
        freak->mobilerTowerCrane = mobileTower;
        // Every crane part moves on every step: slewing to and fro, trolley, boom, telescope and ropes.
        auto& axes = rt.service<InputAxes>();
        for (const char* a : {"SCranRotateHor", "SCranRotateVer", "MobilerCranRH", "MobilerCraneRV",
                              "MobilerCraneLH", "MobilerCraneLV"})
            axes.setAxis(a, 1.0f);
        // Proof that the logs are heard: with the load let go, the next stay takes a log.
        hook->isPick = false;
        rt.frame(kStep);
        rt.frame(kStep);
        if (!hook->isPick) std::fprintf(stderr, "the hook hears no logs\n");
        if (GameObject* taken = hook->placingObject.get()) taken->setTag("wood");
        rt.frame(kStep);
        for (GameObject* log : rt.findAllWithTag("wood"))
            logs.push_back(log->getComponent<Collider>());
    }
};

// The cranes' own work of one physics step, with the hook hearing its 50 logs (held: none is taken).
void BM_CraneComponentsStepWith50Logs(benchmark::State& state) {
    CraneSite site;
    for (auto _ : state) {
        site.freak->frame();
        site.tower->physicsStep();
        site.mobileTower->physicsStep();
        site.truck->physicsStep();
        for (Collider* log : site.logs)
            site.hook->triggerStayed(*log);
    }
    state.counters["logs"] = kLogs;
}
BENCHMARK(BM_CraneComponentsStepWith50Logs)->Unit(benchmark::kMicrosecond);

// The same scene inside a whole headless frame of one physics step: the world finds and delivers the
// overlaps.
void BM_CraneSceneFrameWith50Logs(benchmark::State& state) {
    CraneSite site;
    for (auto _ : state)
        site.rt.frame(kStep);
}
BENCHMARK(BM_CraneSceneFrameWith50Logs)->Unit(benchmark::kMicrosecond);

// The shipped tower crane sample (every mesh, the controls, the loggers) in a headless frame of one physics
// step, with slewing, trolley and rope all moving (turned round at their limits).
void BM_TowerCraneSampleFrame(benchmark::State& state) {
    RuntimeConfig config;
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    Runtime rt(config);
    rt.scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    auto entries = rt.scenes().buildOrder();
    entries.push_back(
        {"tower_crane", std::filesystem::path(DIGSITE_SOURCE_ASSETS) / "scenes/test/tower_crane.json"});
    rt.scenes().setBuildOrder(entries);
    rt.scenes().switchNow(rt.scenes().sceneCount() - 1);
    auto* crane = rt.findObjectOfType<CranController>();
    if (!crane) {
        state.SkipWithError("the tower crane sample has no CranController");
        return;
    }
    auto& axes = rt.service<InputAxes>();
    float way = 1.0f;
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 400 == 0) way = -way;
        axes.setAxis("SCranRotateHor", way);
        axes.setAxis("SCranRotateVer", way);
        crane->DownUpStat = static_cast<int>(way);
        rt.frame(kStep);
    }
}
BENCHMARK(BM_TowerCraneSampleFrame)->Unit(benchmark::kMicrosecond);

// An empty scene's frame, to subtract from the figure above.
void BM_EmptySceneFrame(benchmark::State& state) {
    Runtime rt;
    for (auto _ : state)
        rt.frame(kStep);
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
