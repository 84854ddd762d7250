#pragma once
// A headless runtime with a physics world, stepped one frame per physics step, and shorthands for boxes.
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/TestRuntime.h"

namespace dig::test {

struct PhysicsScene {
    static constexpr float step = 0.02f;

    TestRuntime t;
    PhysicsWorld& world = t.runtime().service<PhysicsWorld>();

    void steps(int n) { t.runtime().advanceFrames(n, step); }

    GameObject& box(const std::string& name, glm::vec3 at, glm::vec3 size) {
        GameObject& o = t.make(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    RigidBody& body(GameObject& o, float mass = 1.0f) {
        auto& rb = o.addComponent<RigidBody>();
        rb.setMass(mass);
        return rb;
    }
    GameObject& ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
};

} // namespace dig::test
