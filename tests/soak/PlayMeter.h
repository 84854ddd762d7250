#pragma once
// How much of the game a run played: how far the machines the player drives went, how long the named axes
// were pushed, and which on-screen controls a finger came down on. Only watches; it never takes a pointer.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/InputAxes.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/UiInput.h"

namespace dig::test {

/// The component types a child can put a finger on.
inline bool isControlType(std::string_view type) {
    return type == "Joystick" || type == "CraneStick" || type == "TwoAxisStick" || type == "HoldButton" ||
           type == "Button" || type == "Draggable" || type == "SlidingRow";
}

/// The control that owns `o` (it or the nearest object above it carrying a control), or nullptr.
inline GameObject* controlOf(GameObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->object().components())
            if (!c->removed() && c->activeAndEnabled() && isControlType(c->typeInfo().name))
                return &t->object();
    return nullptr;
}

class PlayMeter {
public:
    explicit PlayMeter(Runtime& rt) : rt_(rt) {
        // Asked before the interface, and never takes the pointer: the interface still gets it.
        listener_ =
            rt.service<PointerInput>().addHandler(-100, [this](PointerInput::Phase phase, int, glm::vec2 at) {
                if (phase == PointerInput::Phase::Down)
                    if (GameObject* c = controlOf(rt_.service<UiInput>().hitTest(at))) {
                        controls_.insert(c->path());
                        if (worksAMachine(*c)) machineControls_.insert(c->path());
                    }
                return false;
            });
    }
    ~PlayMeter() { rt_.service<PointerInput>().removeHandler(listener_); }
    PlayMeter(const PlayMeter&) = delete;
    PlayMeter& operator=(const PlayMeter&) = delete;

    /// A control worked by its path (an input script's press or hold), not by a finger on the screen.
    void usedByPath(const std::string& path) {
        controls_.insert(path);
        GameObject* o = rt_.activeScene().findPath(path);
        if (o && worksAMachine(*o)) machineControls_.insert(path);
    }

    /// After each frame of `seconds`.
    void sample(float seconds) {
        for (const auto& [name, value] : rt_.service<InputAxes>().all())
            if (std::abs(value) > 0.1f) axisSeconds_[name] += seconds;
        sinceDrive_ += seconds;
        if (sinceDrive_ < 0.1f) return;
        sinceDrive_ = 0.0f;
        std::set<std::string> seen;
        for (Component* c : rt_.allComponents()) {
            auto* v = dynamic_cast<VehicleController*>(c);
            if (!v || !v->activeAndEnabled() || !v->driverCanControl) continue;
            const std::string path = c->object().path();
            const glm::vec3 p = c->object().transform().position();
            seen.insert(path);
            const auto [first, _] = first_.emplace(path, p);
            farthest_ = std::max(farthest_, static_cast<double>(glm::length(p - first->second)));
            const auto [it, fresh] = last_.emplace(path, p);
            const float step = glm::length(p - it->second);
            // A reset or a level restart puts a machine back at once: that is no drive.
            if (!fresh && step < 3.0f) travel_ += step;
            it->second = p;
        }
        std::erase_if(last_, [&](const auto& e) { return !seen.contains(e.first); });
        std::erase_if(first_, [&](const auto& e) { return !seen.contains(e.first); });
    }

    /// Distinct sticks and hold buttons (the controls that move machines) a finger came down on.
    [[nodiscard]] int machineControlsUsed() const { return static_cast<int>(machineControls_.size()); }
    /// Metres the driven machines went.
    [[nodiscard]] double travel() const { return travel_; }
    /// Metres from where it was first driven that a driven machine got at most.
    [[nodiscard]] double farthest() const { return farthest_; }
    /// Distinct controls a finger (or a script press) came down on.
    [[nodiscard]] int controlsUsed() const { return static_cast<int>(controls_.size()); }
    [[nodiscard]] const std::set<std::string>& controls() const { return controls_; }
    /// Seconds some named axis was pushed past a tenth, summed over the axes.
    [[nodiscard]] double axisSeconds() const {
        double s = 0.0;
        for (const auto& [name, t] : axisSeconds_)
            s += t;
        return s;
    }
    /// Distinct named axes pushed for at least half a second.
    [[nodiscard]] int axesMoved() const {
        int n = 0;
        for (const auto& [name, t] : axisSeconds_)
            n += t >= 0.5 ? 1 : 0;
        return n;
    }

private:
    static bool worksAMachine(const GameObject& o) {
        for (const auto& c : o.components()) {
            const std::string& type = c->typeInfo().name;
            if (type == "Joystick" || type == "CraneStick" || type == "TwoAxisStick" || type == "HoldButton")
                return true;
        }
        return false;
    }

    Runtime& rt_;
    int listener_ = 0;
    std::set<std::string> controls_;
    std::set<std::string> machineControls_;
    std::map<std::string, double> axisSeconds_;
    std::map<std::string, glm::vec3> last_;
    std::map<std::string, glm::vec3> first_;
    double farthest_ = 0.0;
    double travel_ = 0.0;
    float sinceDrive_ = 0.0f;
};

} // namespace dig::test
