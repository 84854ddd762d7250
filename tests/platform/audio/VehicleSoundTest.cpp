/*
 * Drives a simulated truck and checks that its sounds follow it. The throttle goes in through the
 * input axes, the physics moves the truck, and EngineSound and ReverseBeeper turn its state into
 * pitch, volume and playing on the AudioSources beside them. Further tests put the two components
 * on an object without a vehicle, and switch a playOnStart source off and on by its object and by
 * its component.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EngineSound.h"
#include "platform/audio/ReverseBeeper.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

constexpr float step = 0.02f;

// A truck of 800 kg on flat ground with its engine and beeper on a child object, as the prefabs have them.
struct Truck {
    // The runtime has to stay the first member: members are initialised in order of declaration,
    // and those below call into it.
    test::TestRuntime t;
    InputAxes& axes = t.runtime().service<InputAxes>();
    GameObject& ground = t.make("Ground");
    GameObject& car = t.make("Truck");
    // Parented to the truck, because the sound components look for the vehicle above them.
    GameObject& sounds = t.make("Engine", &car);
    GameObject& beeperObject = t.make("Beeper", &car);
    VehicleController* vehicle = nullptr;
    AudioSource* engine = nullptr;
    EngineSound* engineSound = nullptr;
    AudioSource* beep = nullptr;
    ReverseBeeper* beeper = nullptr;

    Truck() {
        // The box is 1 m thick, so a centre at -0.5 puts its top at height 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        // The wheel positions end up at 0.9 - 0.2 = 0.7 m, which equals the wheel radius of 0.4
        // plus the spring's rest length of 0.3. Change these numbers together, or the truck starts
        // in the air or in the ground.
        car.transform().setPosition({0, 0.9f, 0});
        car.addComponent<BoxCollider>().setSize({1.8f, 0.6f, 4.0f});
        auto& body = car.addComponent<RigidBody>();
        body.setMass(800.0f);
        body.setCenterOfMass({0, -0.3f, 0});
        vehicle = &car.addComponent<VehicleController>();
        for (float x : {-0.85f, 0.85f})
            for (float z : {-1.3f, 1.3f}) {
                VehicleWheel w;
                w.position = {x, -0.2f, z};
                w.radius = 0.4f;
                w.suspensionRestLength = 0.3f;
                // Only the two wheels at z = -1.3 are driven.
                w.drive = z < 0.0f;
                vehicle->wheels.push_back(w);
            }
        engine = &sounds.addComponent<AudioSource>();
        engine->clip = "truckEngine";
        engine->loop = true;
        engine->playOnStart = true;
        engineSound = &sounds.addComponent<EngineSound>();
        beep = &beeperObject.addComponent<AudioSource>();
        beep->clip = "reverseBeep";
        beep->loop = true;
        beeper = &beeperObject.addComponent<ReverseBeeper>();
        seconds(1.0f); // settle on the springs
    }
    // Adding 0.5 rounds to the nearest whole frame, so a quotient that falls just short of 25 in
    // floating point still gives 25 frames and not 24.
    void seconds(float s) { t.runtime().advanceFrames(static_cast<int>(s / step + 0.5f), step); }
};

// The engine note follows what the machine does; the beeper sounds only while it backs up under a driver.
TEST(VehicleSounds, EngineFollowsTheSpeedAndTheBeeperTheReversing) {
    Truck k;
    // The phases run in order on one truck, and each starts with the speed the last one left.
    // Backing up therefore gets 6 s, since the truck may first have to lose its forward speed.
    struct Phase {
        const char* what;
        float throttle;
        bool driven;
        float seconds;
        float minPitch, maxPitch;
        bool beeping;
    } phases[] = {
        {"standing, driven", 0.0f, true, 1.0f, 0.74f, 0.8f, false},
        {"full throttle", 1.0f, true, 3.0f, 1.3f, 1.5f, false},
        {"rolling out", 0.0f, true, 0.5f, 0.9f, 1.5f, false},
        {"backing up", -1.0f, true, 6.0f, 1.0f, 1.5f, true},
        {"handed over", -1.0f, false, 4.0f, 0.74f, 0.85f, false},
    };
    for (const Phase& p : phases) {
        k.axes.setAxis("Vertical", p.throttle);
        // In the last phase the throttle stays at -1 and only this flag changes, so the silent
        // beeper and the low pitch come from the missing driver.
        k.vehicle->driverCanControl = p.driven;
        k.seconds(p.seconds);
        EXPECT_GE(k.engine->pitch, p.minPitch) << p.what;
        EXPECT_LE(k.engine->pitch, p.maxPitch) << p.what;
        EXPECT_TRUE(k.engine->isPlaying()) << p.what << ": the engine loop runs on";
        // The load depends on the simulation, so the volume is checked by its formula: a load of
        // 0.5 must lie midway between idle and top volume. Without a driver the parked volume
        // applies.
        EXPECT_FLOAT_EQ(k.engine->volume, p.driven ? glm::mix(k.engineSound->idleVolume, k.engineSound->topVolume,
                                                              k.engineSound->load())
                                                   : k.engineSound->parkedVolume)
            << p.what;
        EXPECT_EQ(k.beep->isPlaying(), p.beeping) << p.what;
        EXPECT_EQ(k.beeper->reversing(), p.beeping) << p.what;
    }
}

// Without a vehicle above them both stay quiet and say so once, instead of failing every frame.
TEST(VehicleSounds, WithoutAVehicleTheyLogOnceAndLeaveTheSourceAlone) {
    test::TestRuntime t;
    GameObject& o = t.make("Loose");
    auto& source = o.addComponent<AudioSource>();
    // A distinctive pitch, so that a write by EngineSound would show.
    source.pitch = 1.25f;
    o.addComponent<EngineSound>();
    o.addComponent<ReverseBeeper>();
    t.frames(5);
    EXPECT_FLOAT_EQ(source.pitch, 1.25f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(t.log().count("EngineSound: Loose has no audio source or vehicle"), 1);
    EXPECT_EQ(t.log().count("ReverseBeeper: Loose has no audio source or vehicle"), 1);
}

// A sound that belongs to something shown (sand in the bucket, a pour, a crane's working sound) sounds
// again each time it is switched back on, not only the first time.
TEST(VehicleSounds, PlayOnStartSoundsEachTimeTheSourceIsSwitchedOn) {
    test::TestRuntime t;
    t.runtime().service<AudioSystem>().setClipLength("bucketScrape", 0.5f);
    GameObject& sand = t.make("SandInBucket");
    auto& scrape = sand.addComponent<AudioSource>();
    scrape.clip = "bucketScrape";
    scrape.playOnStart = true;
    t.frames(1);
    EXPECT_EQ(scrape.playCount(), 1);
    sand.setActive(false);
    // The pause is longer than the 0.5 s clip, so the sound heard after switching on must be a new
    // play and not the rest of the first.
    t.seconds(1.0);
    EXPECT_FALSE(scrape.isPlaying());
    sand.setActive(true);
    t.frames(1);
    EXPECT_EQ(scrape.playCount(), 2);
    EXPECT_TRUE(scrape.isPlaying());
    // No frame runs between these calls and the check, so enabling the component has to start the
    // sound at once.
    scrape.setEnabled(false);
    scrape.setEnabled(true);
    EXPECT_EQ(scrape.playCount(), 3) << "a crane switching its working sound on by the component";
}

} // namespace
} // namespace dig
