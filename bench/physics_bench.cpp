// Per-step costs of the physics layer, and its overhead against a bare Bullet world stepping the same objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"

namespace dig {

// Takes every trigger and collision event, so that the benchmarks pay for real delivery.
class EventSink : public Component {
public:
    // One tally shared by the four handlers, so a trigger event and a collision event weigh the
    // same.
    long events = 0;
    void triggerEntered(Collider&) override { ++events; }
    void triggerStayed(Collider&) override { ++events; }
    void triggerExited(Collider&) override { ++events; }
    void collisionStayed(const Collision&) override { ++events; }
};

DIG_REGISTER_TYPE(EventSink, t) {}

namespace {

// Seconds of simulated time per physics step, 50 steps to the second; both worlds are given the
// same value.
constexpr float step = 0.02f;
constexpr int pileSide = 10;   // boxes per row and column
constexpr int pileLayers = 5;  // 500 boxes
constexpr float boxSize = 0.5f;
// With boxes 0.5 m wide this leaves 5 cm between neighbours, so the columns start out not touching
// sideways.
constexpr float boxPitch = 0.55f;
constexpr int triggerCount = 20;

// Splits the index like a number in base 10: the units give x, the tens z, the hundreds the layer.
// Box 234 is column 4, row 3, layer 2 and lands at (-0.55, 1.27, -1.1). Both piles take their
// positions from here, which is what makes them comparable.
glm::vec3 pileBox(int i) {
    const int x = i % pileSide, z = (i / pileSide) % pileSide, y = i / (pileSide * pileSide);
    // The lowest layer starts exactly on the ground's top face at y = 0; each higher one starts 1
    // cm clear of the one below, so no two boxes begin interpenetrating.
    return {(x - pileSide / 2) * boxPitch, boxSize * 0.5f + y * (boxSize + 0.01f), (z - pileSide / 2) * boxPitch};
}

// Spreads the zones through the pile in four levels of five. Since 5 and 4 share no factor, the 20
// indices give 20 different x and z pairs. Zone 7 lands at (0, 0.9, 1.1).
glm::vec3 pileTrigger(int i) { return {(i % 5 - 2) * 1.2f, 0.6f + (i / 5) * 0.3f, (i % 4 - 2) * 1.1f}; }

/// Our runtime with the pile: ground, 500 boxes, 20 triggers that take their events.
struct OurPile {
    Runtime rt;
    // Initialised from `rt`, so it has to stay declared after it.
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    OurPile() {
        Scene& s = rt.activeScene();
        GameObject& ground = s.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({40, 1, 40});
        for (int i = 0; i < pileSide * pileSide * pileLayers; ++i) {
            GameObject& o = s.createObject("Box");
            o.transform().setPosition(pileBox(i));
            o.addComponent<BoxCollider>().setSize(glm::vec3(boxSize));
            o.addComponent<RigidBody>();
        }
        for (int i = 0; i < triggerCount; ++i) {
            GameObject& o = s.createObject("Zone");
            o.transform().setPosition(pileTrigger(i));
            auto& c = o.addComponent<BoxCollider>();
            c.setSize(glm::vec3(1.0f));
            c.setTrigger(true);
            o.addComponent<EventSink>();
        }
        rt.frame(0.0f); // starts the components
    }
};

/// The same Bullet objects in a bare world: no scene, no events.
struct BarePile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above. Members are built in declaration order
    // and destroyed in reverse, so those four must stay declared before it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet's box takes half extents: 20 here matches the size of 40 given to the ground in
    // OurPile, and the two shapes below are halved in the same way.
    btBoxShape groundShape{btVector3(20, 0.5f, 20)};
    btBoxShape boxShape{btVector3(boxSize * 0.5f, boxSize * 0.5f, boxSize * 0.5f)};
    btBoxShape zoneShape{btVector3(0.5f, 0.5f, 0.5f)};
    // Owns the bodies; the world holds only raw pointers to them. Declared last, so they are freed
    // before the world and the shapes, after the destructor has taken them out of the world.
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    // With `withPile` false only gravity is set, and the caller fills the world through add().
    explicit BarePile(bool withPile = true) {
        world.setGravity(btVector3(0, -9.81f, 0));
        if (!withPile) return;
        add(0.0f, groundShape, {0, -0.5f, 0}, false);
        for (int i = 0; i < pileSide * pileSide * pileLayers; ++i) add(1.0f, boxShape, pileBox(i), false);
        for (int i = 0; i < triggerCount; ++i) add(0.0f, zoneShape, pileTrigger(i), true);
    }
    ~BarePile() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void add(float mass, btBoxShape& shape, glm::vec3 at, bool trigger) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 marks a static body in Bullet, and its inertia stays zero; only a dynamic body
        // needs one computed from its shape.
        if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
        // No motion state is passed, so the start position has to go in through the construction
        // info below.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        auto b = std::make_unique<btRigidBody>(info);
        // Overlaps are still found, but nothing is pushed. The flag is OR-ed in because the
        // constructor has already marked a body of mass 0 as static, and that mark must survive.
        if (trigger) b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    // The ground and the zones are static and never count, so the full pile gives at most 500.
    [[nodiscard]] int awake() const {
        int n = 0;
        for (const auto& b : bodies) n += !b->isStaticOrKinematicObject() && b->isActive();
        return n;
    }
};

/// Keeps every body awake for the "awake" variants (Bullet's own switch, the same for both worlds).
struct AwakeScope {
    // The switch is a global of Bullet's, so the old value is saved first and put back at the end;
    // otherwise one variant would change the benchmarks run after it. Create the scope before the
    // pile, so that the settling steps run under it too.
    explicit AwakeScope(bool on) : was(gDisableDeactivation) { gDisableDeactivation = on; }
    ~AwakeScope() { gDisableDeactivation = was; }
    bool was;
};

// An upper bound of 30 simulated seconds. A pile to be kept awake runs all of them; the other
// stops as soon as no body is awake.
constexpr int settleSteps = 1500;

// Takes a copy because nth_element reorders it, and needs at least one value. With 21 samples it
// returns the one at index 10, with ten on either side; an even count gives the upper of the two
// middle ones.
double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Bodies enter Bullet at the first refresh, so the pile is taken in before the settling loop looks at it.
void settle(OurPile& pile, bool awake) {
    pile.world.refresh();
    for (int i = 0; i < settleSteps && (awake || pile.world.awakeBodyCount() > 0); ++i) pile.world.simulate(step);
}

void settle(BarePile& pile, bool awake) {
    // A limit of one substep, as long as the time passed in, makes each call exactly one step with
    // no interpolation. The bodies have been in the world since construction, so nothing needs
    // taking in first.
    for (int i = 0; i < settleSteps && (awake || pile.awake() > 0); ++i) pile.world.stepSimulation(step, 1, step);
}

void BM_PileOurs(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    AwakeScope scope(awake);
    OurPile pile;
    settle(pile, awake);
    for (auto _ : state) pile.world.simulate(step);
    // Read after the timing as a check on the variant: 0 means the pile really was asleep by the
    // end.
    state.counters["awakeBodies"] = pile.world.awakeBodyCount();
    state.SetLabel(awake ? "kept awake" : "settled");
}
BENCHMARK(BM_PileOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Same order as BM_PileOurs, scope, pile, settling, then one step per iteration, so the two
// figures differ only by what our layer adds.
void BM_PileBareBullet(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    AwakeScope scope(awake);
    BarePile pile;
    settle(pile, awake);
    for (auto _ : state) pile.world.stepSimulation(step, 1, step);
    state.counters["awakeBodies"] = pile.awake();
    state.SetLabel(awake ? "kept awake" : "settled");
}
BENCHMARK(BM_PileBareBullet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both piles in one run, steps interleaved in rounds so that machine noise hits both alike; prints our
// cost over bare Bullet's (goal for the settled pile: at most 1.10).
void BM_PileOverBareBullet(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    AwakeScope scope(awake);
    OurPile ours;
    BarePile bare;
    settle(ours, awake);
    settle(bare, awake);
    constexpr int rounds = 21;
    constexpr int stepsPerRound = 50;
    // Both lists live outside the iteration loop, so the medians after it still see every round.
    std::vector<double> oursTimes;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < stepsPerRound; ++i) ours.world.simulate(step);
            // Ends our share of the round and starts Bullet's, so nothing is left untimed between
            // them.
            auto t1 = std::chrono::steady_clock::now();
            for (int i = 0; i < stepsPerRound; ++i) bare.world.stepSimulation(step, 1, step);
            auto t2 = std::chrono::steady_clock::now();
            oursTimes.push_back(std::chrono::duration<double>(t1 - t0).count() / stepsPerRound);
            bareTimes.push_back(std::chrono::duration<double>(t2 - t1).count() / stepsPerRound);
        }
        // Reports the median time of one step, not the length of the whole iteration, which holds
        // 21 rounds of 50 steps for each world.
        state.SetIterationTime(median(oursTimes));
    }
    const double o = median(oursTimes);
    const double b = median(bareTimes);
    state.counters["ours_ms"] = o * 1e3;
    state.counters["bare_ms"] = b * 1e3;
    // Medians keep a few disturbed rounds from moving the ratio. For example, 2.2 ms against 2.0
    // ms gives 1.10.
    state.counters["ratio_ours_over_bare"] = o / b;
    // The ratio compares like with like only if about as many bodies are awake in both worlds, so
    // both counts are shown beside it.
    state.counters["awakeOurs"] = ours.world.awakeBodyCount();
    state.counters["awakeBare"] = bare.awake();
    state.SetLabel(awake ? "kept awake" : "settled");
}
BENCHMARK(BM_PileOverBareBullet)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1 000 triggers, each with a small body resting inside: 1 000 overlapping pairs delivered every step.
void BM_TriggerDispatch(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    AwakeScope scope(awake);
    Runtime rt;
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    // There is no ground here; without gravity each item stays in the middle of its zone.
    world.setGravity(glm::vec3(0.0f));
    Scene& s = rt.activeScene();
    constexpr int pairs = 1000;
    for (int i = 0; i < pairs; ++i) {
        // A grid 40 wide with 2 m between centres. Zones are 0.8 m across, so neighbours stay
        // apart and each item overlaps only its own zone. Pair 999 sits at x = 78, z = 48.
        const glm::vec3 at((i % 40) * 2.0f, 0.0f, (i / 40) * 2.0f);
        GameObject& zone = s.createObject("Zone");
        zone.transform().setPosition(at);
        auto& c = zone.addComponent<BoxCollider>();
        c.setSize(glm::vec3(0.8f));
        c.setTrigger(true);
        zone.addComponent<EventSink>();
        GameObject& item = s.createObject("Item");
        item.transform().setPosition(at);
        item.addComponent<BoxCollider>().setSize(glm::vec3(0.3f));
        item.addComponent<RigidBody>();
        item.addComponent<EventSink>();
    }
    rt.frame(0.0f);
    // Four simulated seconds, longer than the two that Bullet by default wants a body at rest
    // before it sleeps.
    for (int i = 0; i < 200; ++i) world.simulate(step);
    for (auto _ : state) world.simulate(step);
    state.counters["awakeBodies"] = world.awakeBodyCount();
    // The flags multiply by the iterations, divide by the time and invert, which leaves the time
    // per pair and step: 0.5 ms for a step reads as 500 ns.
    state.counters["perPair"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
    state.SetLabel(awake ? "bodies awake" : "bodies asleep");
}
BENCHMARK(BM_TriggerDispatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same 1 000 pairs in a bare Bullet world, to tell our dispatch from Bullet's own step.
void BM_TriggerPairsBareBullet(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    AwakeScope scope(awake);
    BarePile bare(false);
    // Replaces the gravity set by the constructor, before any body is added.
    bare.world.setGravity(btVector3(0, 0, 0));
    // Half of the 0.8 m and 0.3 m sizes used in BM_TriggerDispatch; positions and the 200 warm-up
    // steps match it as well.
    btBoxShape zone(btVector3(0.4f, 0.4f, 0.4f));
    btBoxShape item(btVector3(0.15f, 0.15f, 0.15f));
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 at((i % 40) * 2.0f, 0.0f, (i / 40) * 2.0f);
        bare.add(0.0f, zone, at, true);
        bare.add(1.0f, item, at, false);
    }
    for (int i = 0; i < 200; ++i) bare.world.stepSimulation(step, 1, step);
    for (auto _ : state) bare.world.stepSimulation(step, 1, step);
    state.counters["awakeBodies"] = bare.awake();
    state.SetLabel(awake ? "bodies awake" : "bodies asleep");
}
BENCHMARK(BM_TriggerPairsBareBullet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Four vehicles driving circles next to a structure of 300 kinematic chunks; one whole frame per step.
void BM_VehiclesAndChunks(benchmark::State& state) {
    RuntimeConfig config;
    // Physics step and frame length are equal, so each frame below carries one step.
    config.fixedStep = step;
    Runtime rt(config);
    Scene& s = rt.activeScene();
    GameObject& ground = s.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({400, 1, 400});
    GameObject& structure = s.createObject("Structure");
    structure.transform().setPosition({0, 0, 60});
    for (int i = 0; i < 300; ++i) {
        GameObject& chunk = s.createObject("Chunk", &structure);
        // Ten by ten chunks in three layers, pitched at their own size so that faces touch. Chunk
        // 234 sits at (2.0, 1.25, 1.5) within the structure.
        chunk.transform().setLocalPosition({(i % 10) * 0.5f, 0.25f + (i / 100) * 0.5f, ((i / 10) % 10) * 0.5f});
        chunk.addComponent<BoxCollider>().setSize(glm::vec3(0.5f));
        chunk.addComponent<RigidBody>().setKinematic(true);
    }
    // One throttle axis per car, while all four share the steering axis.
    const char* throttles[] = {"T0", "T1", "T2", "T3"};
    for (int v = 0; v < 4; ++v) {
        GameObject& car = s.createObject("Car");
        car.transform().setPosition({v * 30.0f - 45.0f, 0.9f, 0});
        car.addComponent<BoxCollider>().setSize({1.8f, 0.6f, 4.0f});
        auto& rb = car.addComponent<RigidBody>();
        rb.setMass(800.0f);
        // Lowered below the middle of the body, which makes the car harder to tip over in its
        // constant turn.
        rb.setCenterOfMass({0, -0.3f, 0});
        auto& vc = car.addComponent<VehicleController>();
        vc.throttleAxis = throttles[v];
        vc.steeringAxis = "Steer";
        vc.maxSpeed = 25.0f;
        for (float x : {-0.85f, 0.85f})
            for (float z : {-1.3f, 1.3f}) {
                VehicleWheel w;
                w.position = {x, -0.2f, z};
                // The wheels at positive z steer and those at negative z drive.
                w.steer = z > 0.0f;
                w.drive = z < 0.0f;
                vc.wheels.push_back(w);
            }
        rt.service<InputAxes>().setAxis(throttles[v], 1.0f);
    }
    rt.service<InputAxes>().setAxis("Steer", 0.4f);
    // Four simulated seconds to get the cars moving before the timing starts.
    for (int i = 0; i < 200; ++i) rt.frame(step);
    for (auto _ : state) rt.frame(step);
    state.counters["awakeBodies"] = rt.service<PhysicsWorld>().awakeBodyCount();
}
BENCHMARK(BM_VehiclesAndChunks)->Unit(benchmark::kMillisecond);

// A fountain of 2 000 live particles bouncing on a ground and a few crates, one cast each per step.
// Arg: 0 rays on a box ground, 1 sphere casts on a box ground, 2 rays on a triangle-mesh ground.
void BM_ParticlesWithCollision(benchmark::State& state) {
    const bool spheres = state.range(0) == 1;
    const bool meshGround = state.range(0) == 2;
    RuntimeConfig config;
    config.fixedStep = step;
    Runtime rt(config);
    Scene& s = rt.activeScene();
    GameObject& ground = s.createObject("Ground");
    if (meshGround) {
        // 40 m square of 1 m cells, two triangles each.
        constexpr int cells = 40;
        std::vector<glm::vec3> vertices;
        std::vector<int> triangles;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) vertices.emplace_back(x - cells / 2.0f, 0.0f, z - cells / 2.0f);
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                // Corners of one cell in a grid stored row by row, 41 vertices to a row. Cell x =
                // 2, z = 1 has a = 43, b = 44, c = 84, d = 85.
                const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
                // Both triangles share the edge from b to c and are wound to face upwards; keep
                // the order if the grid is changed.
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        ground.addComponent<MeshCollider>().setMesh(std::move(vertices), std::move(triangles));
    } else {
        // Lowered by half its thickness so that its top lies at y = 0, level with the mesh ground;
        // the crates then rest on either one.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({40, 1, 40});
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& crate = s.createObject("Crate");
        crate.transform().setPosition({(i % 4 - 1.5f) * 2.0f, 0.5f, (i / 4 - 0.5f) * 2.0f});
        crate.addComponent<BoxCollider>().setSize(glm::vec3(1.0f));
    }
    GameObject& spout = s.createObject("Spout");
    spout.transform().setPosition({0, 3, 0});
    spout.transform().setEulerAngles({-90, 0, 0}); // upwards
    auto& ps = spout.addComponent<ParticleSystem>();
    ps.coneAngle = 40.0f;
    ps.speed = 5.0f;
    // 1 000 a second living 2 s each gives 2 000 alive, exactly the cap below. Change one of the
    // three and the load changes with it.
    ps.rate = 1000.0f;
    ps.lifetime = 2.0f;
    ps.maxParticles = 2000;
    ps.collides = true;
    // Particles outlive their hits, so bouncing does not thin out the number being measured.
    ps.killOnHit = false;
    // The radius alone tells the sphere variant from the ray variants, which leave it at 0.
    ps.collisionRadius = spheres ? 0.05f : 0.0f;
    // Three simulated seconds, longer than one lifetime, so that births and deaths balance before
    // the timing starts.
    for (int i = 0; i < 150; ++i) rt.frame(step);
    for (auto _ : state) rt.frame(step);
    state.counters["particles"] = static_cast<double>(ps.particleCount());
    state.counters["perParticle"] =
        benchmark::Counter(static_cast<double>(ps.particleCount()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(spheres ? "sphere casts" : meshGround ? "rays, triangle-mesh ground" : "rays");
}
BENCHMARK(BM_ParticlesWithCollision)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
