#pragma once
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/fwd.h"

namespace dig {

/// A behaviour attached to a scene object. The runtime calls the hooks below; every one is optional.
/// Order: created (with its object, even when switched off), switchedOn/switchedOff on every change of
/// "active and enabled", started once before the first physicsStep/frame while active, then frame,
/// physicsStep and lateFrame, and contact callbacks.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& object() const { return *object_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Runtime& runtime() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] const TypeInfo& typeInfo() const { return *type_; }

    /// The component's own switch; it only acts while its object is active too.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    [[nodiscard]] bool activeAndEnabled() const;
    [[nodiscard]] bool hasStarted() const { return started_; }
    [[nodiscard]] bool removed() const { return removed_; }

    // Lifecycle hooks.
    virtual void created() {}
    virtual void switchedOn() {}
    virtual void switchedOff() {}
    virtual void started() {}
    virtual void frame() {}
    virtual void physicsStep() {}
    virtual void lateFrame() {}
    virtual void destroying() {}

    // Contacts (the other object's collider, or the contact details).
    virtual void triggerEntered(Collider& /*other*/) {}
    virtual void triggerStayed(Collider& /*other*/) {}
    virtual void triggerExited(Collider& /*other*/) {}
    virtual void collisionEntered(const Collision& /*contact*/) {}
    virtual void collisionStayed(const Collision& /*contact*/) {}
    virtual void collisionExited(const Collision& /*contact*/) {}
    virtual void particleHit(const ParticleHit& /*hit*/) {}
    /// 2D user-interface zones: another UI object's zone started or stopped overlapping this one.
    virtual void zoneEntered(GameObject& /*other*/) {}
    virtual void zoneExited(GameObject& /*other*/) {}
    // Pointer and drag events on user-interface objects.
    virtual void pointerPressed(const PointerEvent& /*e*/) {}
    virtual void pointerReleased(const PointerEvent& /*e*/) {}
    virtual void pointerClicked(const PointerEvent& /*e*/) {}
    virtual void dragStarted(const PointerEvent& /*e*/) {}
    virtual void dragged(const PointerEvent& /*e*/) {}
    virtual void dragEnded(const PointerEvent& /*e*/) {}
    virtual void droppedOn(const PointerEvent& /*e*/) {}

    /// Starts a timed routine owned by this component's object; it runs at once up to its first wait.
    /// Switching the object off, or destroying the component, ends it.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    /// Calls a registered method of this component by name after `delaySeconds` of game time
    /// (repeating every `repeatSeconds` when above 0).
    void callLater(std::string_view method, float delaySeconds, float repeatSeconds = 0.0f);
    void cancelCall(std::string_view method);
    void cancelAllCalls();
    [[nodiscard]] bool isCallPending(std::string_view method) const;

    /// First component of type T on the same object.
    template <class T> [[nodiscard]] T* getComponent() const;

    // Runtime bookkeeping.
    void attach(GameObject& owner, const TypeInfo& type) {
        object_ = &owner;
        type_ = &type;
    }
    /// Sets the switch without telling anyone (scene loading and copying, before created()).
    void setEnabledQuietly(bool on) { enabled_ = on; }
    void markStarted() { started_ = true; }
    void markCreated() { createdDone_ = true; }
    [[nodiscard]] bool hasBeenCreated() const { return createdDone_; }
    void markRemoved() { removed_ = true; }
    bool notifiedOn = false; ///< last "active and enabled" state the component was told of

private:
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool createdDone_ = false;
    bool removed_ = false;
};

} // namespace dig

// GameObject defines Component::getComponent once both classes are complete.
#include "platform/core/GameObject.h"
