#pragma once
// Small crane sites: the earth-moving site (one physics step per frame, a level run controller and a
// tracker) with the three cranes built from a handful of objects each.
#include "earthworks/EarthworksSite.h"
#include "earthworks/FreakManager.h"
#include "earthworks/JointStep.h"
#include "lifting/CranController.h"
#include "lifting/MobileCran.h"
#include "lifting/MobileTowerCrane.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputAxes.h"

namespace dig::test {

struct LiftingSite : EarthworksSite {
    using EarthworksSite::EarthworksSite;

    void axis(const char* name, float v) { t.runtime().service<InputAxes>().setAxis(name, v); }

    /// Tower crane: slewing part, trolley at local z 10 on it, rope under the trolley, hook at its end.
    CranController& towerCrane() {
        GameObject& root = make("TowerCrane");
        auto& c = root.addComponent<CranController>();
        c.audioSource = &root.addComponent<AudioSource>();
        GameObject& slew = make("Slew", &root, {0, 20, 0});
        GameObject& trolley = make("Trolley", &slew, {0, 0, 10});
        GameObject& rope = make("Rope", &trolley);
        c.rotatPart = &slew;
        c.scrollPart = &trolley;
        c.rope = &rope;
        c.hookPosition = &make("RopeEnd", &rope, {0, -1, 0});
        c.hook = &make("Hook");
        c.base1 = &make("Base");
        c.basePoint = &make("BasePoint", &slew, {0, 0, -3});
        c.minRotatePart = -90.0f;
        c.maxRotatePart = 90.0f;
        return c;
    }

    /// Crane truck with slewing body, rod, rope and hook assembly; a kinematic body so it can touch triggers.
    MobileCran& mobileCrane(glm::vec3 at = glm::vec3(0.0f)) {
        GameObject& root = make("MobileCrane", nullptr, at);
        kinematic(root);
        root.addComponent<BoxCollider>().setSize({2, 2, 4});
        auto& c = root.addComponent<MobileCran>();
        GameObject& body = make("Body", &root, {0, 1, 0});
        c.body = &body;
        c.cranRod = &make("Rod", &body);
        GameObject& rope = make("Rope");
        c.rope = &rope;
        c.position = &make("RodTip", &body, {0, 3, 6});
        c.hookPosition = &make("RopeEnd", &rope, {0, -1, 0});
        c.hookParent = &make("HookAssembly");
        c.hook = &make("Hook", c.hookParent.get());
        c.magnet = &off(make("Magnet", c.hookParent.get()));
        c.rainParitcles = &off(make("Rain"));
        c.SilencerParticles = &off(make("Exhaust", &root));
        c.minBody = -90.0f;
        c.maxBody = 90.0f;
        return c;
    }

    /// Mobile tower crane: body, boom, two sections (forward along the boom's -x), rope and hook.
    MobileTowerCrane& mobileTowerCrane() {
        GameObject& root = make("MobileTowerCrane");
        kinematic(root);
        root.addComponent<BoxCollider>().setSize({2, 2, 4});
        auto& c = root.addComponent<MobileTowerCrane>();
        c.audioSource = &root.addComponent<AudioSource>();
        GameObject& body = make("Body", &root, {0, 1, 0});
        GameObject& boom = make("Boom", &body, {0, 1, 0});
        GameObject& first = make("Section1", &boom);
        first.transform().setLocalEulerAngles({0, -90, 0}); // forward is the boom's -x
        GameObject& second = make("Section2", &first);
        GameObject& rope = make("Rope", &second, {0, 0, 2});
        c.body = &body;
        c.lBow = &boom;
        c.extendPart1 = &first;
        c.extendPart2 = &second;
        c.rope = &rope;
        c.followPoint = &make("RopeEnd", &rope, {0, -1, 0});
        c.hook = &make("Hook");
        c.minBody = -90.0f;
        c.maxBody = 90.0f;
        c.minLBow = -10.0f;
        c.maxLBow = 60.0f;
        return c;
    }
};

inline float slewOf(const Ref<GameObject>& part) {
    return joints::normalized(part.get()->transform().localEulerAngles().y);
}

} // namespace dig::test
