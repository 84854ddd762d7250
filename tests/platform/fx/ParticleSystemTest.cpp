/*
 * Pours particles from a spout onto a box in a test runtime and checks what the particle system
 * reports and keeps. Time moves in fixed steps, so expected counts follow from rate and lifetime.
 * Hit reports are gathered by a recorder component that a test puts on the emitter, on the target
 * or on both. Other tests cover the particle budget, starting and stopping, local against world
 * space, and repeatable random numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/data/Reflect.h"
#include "platform/fx/ParticleHit.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestRuntime.h"

namespace dig {

// Keeps every particle hit report it hears.
class HitRecorder : public Component {
public:
    std::vector<ParticleHit> hits;
    void particleHit(const ParticleHit& h) override { hits.push_back(h); }
    // One report can stand for several particles, so this adds up the counts rather than the
    // reports.
    [[nodiscard]] int particles() const {
        int n = 0;
        for (const ParticleHit& h : hits) n += h.count;
        return n;
    }
};

DIG_REGISTER_TYPE(HitRecorder, t) {}

namespace {

constexpr float step = 0.02f;

// A spout 3 m above a box, pouring straight down.
struct Pour {
    // Must stay the first member: members are initialized in the order they are declared, and the
    // two references below are made by it.
    test::TestRuntime t;
    GameObject& target = t.make("Heap");
    GameObject& spout = t.make("Spout");
    ParticleSystem* ps = nullptr;

    Pour() {
        // The top face lies at y = 0.5, half the height of 1 above the centre, and the box reaches
        // 2 to each side of the stream.
        target.addComponent<BoxCollider>().setSize({4, 1, 4});
        spout.transform().setPosition({0, 3, 0});
        spout.transform().setEulerAngles({90, 0, 0}); // forward (+z) turned to point down
        ps = &spout.addComponent<ParticleSystem>();
        ps->shape = EmitterShape::Cone;
        ps->coneAngle = 10.0f;
        ps->rate = 200.0f;
        ps->speed = 2.0f;
        ps->lifetime = 3.0f;
        ps->collides = true;
    }
    // Adding 0.5 rounds to the nearest step, so a quotient that falls just short of a whole number
    // does not lose one: 0.1 s gives 5 steps and 2 s gives 100.
    void seconds(float s) { t.runtime().advanceFrames(static_cast<int>(s / step + 0.5f), step); }
};

TEST(Particles, HitsReachBothTheEmitterAndTheTarget) {
    Pour p;
    auto& atTarget = p.target.addComponent<HitRecorder>();
    auto& atSpout = p.spout.addComponent<HitRecorder>();
    p.seconds(2.0f);
    ASSERT_FALSE(atTarget.hits.empty());
    EXPECT_EQ(atTarget.hits.size(), atSpout.hits.size()) << "one report per step to each side";
    EXPECT_EQ(atTarget.particles(), atSpout.particles());
    const ParticleHit& h = atTarget.hits.back();
    EXPECT_EQ(h.emitter, p.ps);
    EXPECT_EQ(h.object, &p.target);
    EXPECT_EQ(h.collider, p.target.getComponent<BoxCollider>());
    EXPECT_NEAR(h.point.y, 0.5f, 1e-3f) << "on the top face";
    EXPECT_NEAR(h.normal.y, 1.0f, 1e-3f);
    EXPECT_LT(h.velocity.y, 0.0f);
    // Every particle that hit died there; the rest are still on their way down.
    EXPECT_LT(static_cast<int>(p.ps->particleCount()), 400 - atTarget.particles() + 10);
    // At 200 a second for 2 s, 400 were sent out, and a lifetime of 3 s means none has died of age
    // yet.
    for (const Particle& q : p.ps->particles()) EXPECT_GT(p.ps->worldPosition(q).y, 0.5f);
}

TEST(Particles, OnlyTheChosenLayersAreHit) {
    Pour p;
    auto& atTarget = p.target.addComponent<HitRecorder>();
    p.target.setLayer(4);
    GameObject& ground = p.t.make("Ground");
    ground.transform().setPosition({0, -2, 0});
    ground.addComponent<BoxCollider>().setSize({10, 1, 10});
    auto& atGround = ground.addComponent<HitRecorder>();
    // Leaves out the heap on layer 4. The ground's top is at -1.5, a fall of 4.5 that takes about
    // 2.3 s even at a steady speed of 2, inside the 3 s lifetime.
    p.ps->collisionLayers = {0};
    p.seconds(3.0f);
    EXPECT_TRUE(atTarget.hits.empty());
    EXPECT_FALSE(atGround.hits.empty()) << "they fall through the heap onto the ground";
}

TEST(Particles, BudgetBurstStopAndEmissionSwitch) {
    Pour p;
    p.ps->collides = false;
    // With no steady rate, the burst that play sends out is the only source of particles.
    p.ps->rate = 0.0f;
    p.ps->burst = 50;
    p.ps->maxParticles = 20;
    p.ps->lifetime = 0.5f;
    p.ps->play();
    EXPECT_EQ(p.ps->particleCount(), 20u) << "the burst is cut to the budget";
    p.seconds(1.0f);
    EXPECT_EQ(p.ps->particleCount(), 0u) << "they live half a second";

    p.ps->rate = 100.0f;
    p.ps->emitting = false;
    p.seconds(0.5f);
    EXPECT_EQ(p.ps->particleCount(), 0u);
    p.ps->emitting = true;
    p.seconds(0.1f);
    // 5 steps of 2 particles each. The half second spent switched off leaves no backlog, which
    // would have filled the budget of 20.
    EXPECT_EQ(p.ps->particleCount(), 10u);
    p.ps->stop();
    // Longer than the lifetime of 0.5 s, so particles sent out before the stop are gone too.
    p.seconds(1.0f);
    EXPECT_EQ(p.ps->particleCount(), 0u);
    EXPECT_FALSE(p.ps->isPlaying());

    // Fills the system again so that switching the object off has something to clear; no step runs
    // before the check.
    p.ps->play();
    p.seconds(0.1f);
    p.spout.setActive(false);
    EXPECT_EQ(p.ps->particleCount(), 0u) << "switching the object off clears them";
}

TEST(Particles, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        Pour p;
        p.ps->collides = false;
        // Without gravity or speed the particle cannot move by itself, so a change in x can only
        // come from the spout.
        p.ps->gravityScale = 0.0f;
        p.ps->speed = 0.0f;
        p.ps->rate = 0.0f;
        p.ps->space = space;
        p.ps->emit(1);
        p.seconds(0.1f);
        p.spout.transform().translate({5, 0, 0}, Space::World);
        const float x = p.ps->worldPosition(p.ps->particles()[0]).x;
        EXPECT_FLOAT_EQ(x, space == SimulationSpace::Local ? 5.0f : 0.0f);
    }
}

TEST(Particles, TheSameSeedGivesTheSameParticles) {
    auto run = [] {
        Pour p;
        // A wide cone and varied speeds make the positions depend strongly on the random numbers.
        p.ps->coneAngle = 60.0f;
        p.ps->speedVariation = 0.5f;
        p.seconds(1.0f);
        std::vector<glm::vec3> out;
        // Copied because the whole setup is gone when the lambda returns.
        for (const Particle& q : p.ps->particles()) out.push_back(q.position);
        return out;
    };
    const auto a = run();
    // Two empty lists would be equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, run());
}

} // namespace
} // namespace dig
