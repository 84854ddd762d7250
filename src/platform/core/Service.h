#pragma once
#include "platform/core/fwd.h"

namespace dig {

/// A runtime subsystem (physics, input, audio, rendering...) made on first use and owned by the runtime.
/// The runtime calls these hooks at fixed points of every frame, in the order the services were made.
class Service {
public:
    explicit Service(Runtime& runtime) : runtime_(runtime) {}
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    virtual ~Service() = default;

    /// After every component's physicsStep: advance the simulation by one step and deliver its contacts.
    virtual void simulate(float /*stepSeconds*/) {}
    /// Frame step 2: read pointers, keys and axes.
    virtual void sampleInput() {}
    /// After lateFrame, before scene changes.
    virtual void afterLateFrame() {}
    /// Frame step 8, window mode only.
    virtual void render() {}
    /// An object is about to be destroyed (also when its scene unloads).
    virtual void objectDestroyed(GameObject& /*object*/) {}
    /// A new scene has just been built.
    virtual void sceneLoaded(Scene& /*scene*/) {}

    [[nodiscard]] Runtime& runtime() const { return runtime_; }

private:
    Runtime& runtime_;
};

} // namespace dig
