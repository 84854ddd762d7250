#pragma once
// Small sites for the earth-moving tests: a runtime stepped one physics step per frame, with a level run
// controller and a mission tracker, and shapes made in one line each.
#include <string>

#include <glm/glm.hpp>

#include "flow/GameManager.h"
#include "flow/MissionAI.h"
#include "flow/Preferences.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace dig::test {

struct EarthworksSite {
    static constexpr float step = 0.02f;

    TestRuntime t;
    GameManager* gm = nullptr;
    MissionAI* tracker = nullptr;
    Text* percent = nullptr;

    /// A site of `level`; the level number is stored before anything is made, as the level selection does.
    explicit EarthworksSite(int level = 1) {
        Preferences::Instance()->Level(level);
        gm = &t.make("GameManager").addComponent<GameManager>();
        GameObject& mission = t.make("Tracker");
        percent = &t.make("Percent", &mission).addComponent<Text>();
        tracker = &mission.addComponent<MissionAI>();
        tracker->pe = percent;
    }

    /// One frame per physics step.
    void steps(int n) { t.runtime().advanceFrames(n, step); }
    void seconds(double s) { steps(static_cast<int>(s / step + 0.5)); }
    [[nodiscard]] double now() { return t.time().time(); }
    [[nodiscard]] bool completed() { return t.log().contains("levelcomplete"); }

    GameObject& make(const std::string& name, GameObject* parent = nullptr, glm::vec3 at = glm::vec3(0.0f)) {
        GameObject& o = t.make(name, parent);
        o.transform().setLocalPosition(at);
        return o;
    }
    /// A box collider of `size` on a new object; a trigger when asked.
    GameObject& box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false,
                    GameObject* parent = nullptr) {
        GameObject& o = make(name, parent, at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    RigidBody& kinematic(GameObject& o) {
        auto& rb = o.addComponent<RigidBody>();
        rb.setKinematic(true);
        return rb;
    }
    GameObject& tagged(GameObject& o, const std::string& tag) {
        o.setTag(tag);
        return o;
    }
    GameObject& off(GameObject& o) {
        o.setActive(false);
        return o;
    }
};

} // namespace dig::test
