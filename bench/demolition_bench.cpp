// The 400-chunk tower knocked down by one hard hit: the cost of the support check, of a physics step while
// the chunks fall (against bare Bullet stepping the same bodies in the same run), the shipped brick wall's
// steps with box colliders against hulls, and the draw calls of the falling tower in a window (run under `xvfb-run -a -s "-screen 0 1280x720x24"`, or SDL's offscreen driver).
#include <benchmark/benchmark.h>

#include "WindowBench.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include <SDL.h>
#include <btBulletDynamicsCommon.h>

#include "app/RunSetup.h"
#include "app/WindowApp.h"
#include "demolition/FracturedChunk.h"
#include "demolition/FracturedObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace dig {
namespace {

using bench::threadSeconds;

constexpr float kStep = 0.02f;
constexpr int kFallSteps = 100; // two seconds of the collapse
constexpr const char* kScene = "test/demolition_tower";

RuntimeConfig headlessConfig() {
    RuntimeConfig config;
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    config.headless = true;
    return config;
}

void loadTower(Runtime& rt) {
    rt.scenes().loadBuildOrder(rt.config().assetsDir);
    rt.scenes().switchNow(addSceneFile(rt.scenes(), rt.config().assetsDir, kScene));
    rt.frame(1.0f / 60.0f); // starts the components
}

FracturedObject& tower(Runtime& rt) {
    for (FracturedObject* s : rt.findObjectsOfType<FracturedObject>())
        if (s->object().name() == "Tower") return *s;
    std::abort();
}

/// One hard hit low on the tower's side that breaks every chunk it is connected to (strength 0).
void knockDown(FracturedObject& t) {
    t.ChunkConnectionStrength = 0.0f;
    FracturedChunk* lowest = nullptr;
    for (const auto& c : t.ListFracturedChunks)
        if (FracturedChunk* chunk = c.get();
            chunk && !chunk->IsSupportChunk &&
            (!lowest || chunk->transform().position().y < lowest->transform().position().y))
            lowest = chunk;
    Collision hit;
    hit.pointCount = 1;
    hit.points[0].point = lowest->transform().position() + glm::vec3(0.0f, 0.0f, -0.5f);
    hit.relativeVelocity = glm::vec3(0.0f, 0.0f, 12.0f);
    lowest->collisionEntered(hit);
}

// The support walk over the standing tower (marking mode changes nothing, so it can repeat), and a real
// check that breaks the top off after a ring of chunks has gone.
void BM_SupportCheck(benchmark::State& state) {
    Runtime rt(headlessConfig());
    loadTower(rt);
    FracturedObject& t = tower(rt);
    for (auto _ : state)
        t.MarkNonSupportedChunks();
    state.counters["chunks"] = static_cast<double>(t.ListFracturedChunks.size());
    state.SetLabel("marking walk, 400 chunks attached");
}
BENCHMARK(BM_SupportCheck)->Unit(benchmark::kMicrosecond);

void BM_SupportCheckBreakingTheTopOff(benchmark::State& state) {
    int fell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<Runtime>(headlessConfig());
        loadTower(*rt);
        FracturedObject& t = tower(*rt);
        for (const auto& c : t.ListFracturedChunks) // a ring of chunks from 2 m to 3 m goes
            if (FracturedChunk* chunk = c.get();
                chunk && std::abs(chunk->transform().position().y - 2.5f) < 0.5f)
                chunk->DetachFromObject(false);
        const int before = FracturedChunk::count(*rt);
        state.ResumeTiming();
        t.CheckDetachNonSupportedChunks(true);
        state.PauseTiming();
        fell = FracturedChunk::count(*rt) - before;
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["chunksBrokenByTheCheck"] = fell;
}
BENCHMARK(BM_SupportCheckBreakingTheTopOff)->Unit(benchmark::kMicrosecond)->Iterations(10);

/// The loose chunks copied into a bare Bullet world: same hulls, masses, poses and velocities, the same
/// ground, and the support chunks as static bodies.
struct BareTower {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(250, 0.5f, 250)};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareTower(Runtime& rt) {
        world.setGravity(btVector3(0, -9.81f, 0));
        add(0.0f, groundShape, glm::vec3(0, -0.5f, 0), glm::quat(1, 0, 0, 0));
        for (FracturedChunk* chunk : rt.findObjectsOfType<FracturedChunk>()) {
            const auto* collider = chunk->getComponent<MeshCollider>();
            const RigidBody* rb = chunk->body();
            if (!collider || !rb) continue;
            auto hull = std::make_unique<btConvexHullShape>();
            for (const glm::vec3& v : collider->vertices())
                hull->addPoint(btVector3(v.x, v.y, v.z), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            const bool moving = !rb->isKinematic();
            btRigidBody& b = add(moving ? rb->mass() : 0.0f, *hull, chunk->transform().position(),
                                 chunk->transform().rotation());
            if (moving) {
                const glm::vec3 v = rb->velocity(), w = rb->angularVelocity();
                b.setLinearVelocity(btVector3(v.x, v.y, v.z));
                b.setAngularVelocity(btVector3(w.x, w.y, w.z));
            }
            shapes.push_back(std::move(hull));
        }
    }
    ~BareTower() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
    btRigidBody& add(float mass, btCollisionShape& shape, glm::vec3 at, glm::quat q) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
        btTransform start(btQuaternion(q.x, q.y, q.z, q.w), btVector3(at.x, at.y, at.z));
        motions.push_back(std::make_unique<btDefaultMotionState>(start));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), &shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }
};

// Each iteration: a fresh tower, the hit and one step to start the fall (not timed), then the next
// 100 steps in our world and the same bodies' 100 steps in a bare Bullet world, timed separately.
void BM_PhysicsStepWhileTheTowerFalls(benchmark::State& state) {
    double ours = 0.0, bare = 0.0;
    int loose = 0, steps = 0;
    for (auto _ : state) {
        Runtime rt(headlessConfig());
        loadTower(rt);
        knockDown(tower(rt));
        PhysicsWorld& world = rt.service<PhysicsWorld>();
        world.simulate(kStep);
        loose = FracturedChunk::count(rt);
        BareTower twin(rt);
        double t0 = threadSeconds();
        for (int i = 0; i < kFallSteps; ++i)
            world.simulate(kStep);
        ours += threadSeconds() - t0;
        t0 = threadSeconds();
        for (int i = 0; i < kFallSteps; ++i)
            twin.world.stepSimulation(kStep, 1, kStep);
        bare += threadSeconds() - t0;
        steps += kFallSteps;
        state.SetIterationTime(ours / steps * kFallSteps);
    }
    state.counters["looseChunks"] = loose;
    state.counters["oursMsPerStep"] = ours * 1e3 / steps;
    state.counters["bareBulletMsPerStep"] = bare * 1e3 / steps;
    state.counters["oursOverBare"] = ours / bare;
}
BENCHMARK(BM_PhysicsStepWhileTheTowerFalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The shipped old wall of the demolition sample knocked down whole: a physics step while its chunks fall
// and land, with their box colliders as shipped and with the same boxes as convex hulls (as the tool wrote
// them before), built and timed in turn in the same run.
void wallStepsWhileItFalls(bool asHulls, double& seconds, int& loose) {
    Runtime rt(headlessConfig());
    rt.scenes().loadBuildOrder(rt.config().assetsDir);
    rt.scenes().switchNow(addSceneFile(rt.scenes(), rt.config().assetsDir, "test/demolition"));
    rt.frame(1.0f / 60.0f);
    FracturedObject* wall = nullptr;
    for (FracturedObject* s : rt.findObjectsOfType<FracturedObject>())
        if (s->object().name() == "Wall") wall = s;
    if (!wall) std::abort();
    if (asHulls)
        for (const auto& c : wall->ListFracturedChunks) {
            GameObject& o = c->object();
            auto* box = o.getComponent<BoxCollider>();
            if (!box) continue;
            // Drawn in by the collision margin, so that hull and margin fill the brick as before.
            const glm::vec3 h = box->size() * 0.5f + 0.002f - 0.04f;
            std::vector<glm::vec3> corners;
            for (int i = 0; i < 8; ++i)
                corners.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
            o.removeComponent(*box);
            auto& hull = o.addComponent<MeshCollider>();
            hull.setConvex(true);
            hull.setVertices(corners);
        }
    rt.frame(1.0f / 60.0f);
    knockDown(*wall);
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    world.simulate(kStep);
    loose = FracturedChunk::count(rt);
    const double t0 = threadSeconds();
    for (int i = 0; i < kFallSteps * 2; ++i)
        world.simulate(kStep);
    seconds = threadSeconds() - t0;
}

void BM_WallStepBoxesAgainstHulls(benchmark::State& state) {
    double boxes = 0.0, hulls = 0.0;
    int loose = 0, steps = 0;
    for (auto _ : state) {
        double s = 0.0;
        wallStepsWhileItFalls(false, s, loose);
        boxes += s;
        wallStepsWhileItFalls(true, s, loose);
        hulls += s;
        steps += kFallSteps * 2;
        state.SetIterationTime(boxes / steps * kFallSteps * 2);
    }
    state.counters["looseChunks"] = loose;
    state.counters["boxesUsPerStep"] = boxes * 1e6 / steps;
    state.counters["hullsUsPerStep"] = hulls * 1e6 / steps;
    state.counters["boxesOverHulls"] = boxes / hulls;
}
BENCHMARK(BM_WallStepBoxesAgainstHulls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Draw calls and frame cost in a window while the tower falls (shadow pass and interface included).
void BM_DrawCallsWhileTheTowerFalls(benchmark::State& state) {
    bench::withWindowRuntime(state, false, [&](Runtime& rt, Window& window) {
        loadTower(rt);
        for (int i = 0; i < 10; ++i) {
            rt.frame(1.0f / 60.0f);
            window.swap();
        }
        const int standing = rt.service<Renderer>().stats().drawCalls;
        knockDown(tower(rt));
        int most = 0;
        double drawCalls = 0.0;
        for (auto _ : state) {
            const double cpu = threadSeconds();
            rt.frame(1.0f / 60.0f);
            state.SetIterationTime(threadSeconds() - cpu);
            window.swap();
            const RenderStats& s = rt.service<Renderer>().stats();
            most = std::max(most, s.drawCalls);
            drawCalls += s.drawCalls;
        }
        state.counters["drawCallsStanding"] = standing;
        state.counters["drawCallsFalling"] = drawCalls / static_cast<double>(state.iterations());
        state.counters["drawCallsMost"] = most;
        state.counters["mergedRebuilds"] = rt.service<Renderer>().stats().mergedRebuilds;
    });
}
BENCHMARK(BM_DrawCallsWhileTheTowerFalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
