/*
 * Remembers where each machine stood when its controls were handed over, and puts the driven one
 * back there on request. Each frame watch compares the driven state with the last one seen and
 * records a pose on the change, while showButton keeps the button in step with canReset. A copy
 * with an empty machine list works through the other copies in the scene.
 */
#include "flow/MachineReset.h"

#include <cmath>

#include "flow/SceneRefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"

namespace dig {

namespace {
// A machine that is switched off does not count as driven, even if its controller still has
// driverCanControl set.
bool isDriven(const GameObject* machine) {
    if (!machine || !machine->activeInHierarchy()) return false;
    const auto* controller = machine->getComponent<VehicleController>();
    return controller && controller->driverCanControl;
}
} // namespace

void MachineReset::switchedOn() {
    showButton();
}

void MachineReset::frame() {
    watch();
    showButton();
}

bool MachineReset::drivesOne() const {
    for (const Ref<GameObject>& machine : machines)
        if (isDriven(machine.get())) return true;
    return false;
}

bool MachineReset::canReset() const {
    if (!machines.empty()) return drivesOne();
    for (const MachineReset* level : runtime().findObjectsOfType<MachineReset>())
        if (level != this && level->drivesOne()) return true;
    return false;
}

void MachineReset::showButton() {
    GameObject* button = resetButton.get();
    if (!button) return;
    const bool show = canReset();
    // Runs every frame, so the object is touched only when its state has to change.
    if (button->activeSelf() != show) button->setActive(show);
}

// The pose is taken only on the step from not driven to driven, so it does not follow the machine
// into the spot where it gets stuck. Releasing the controls and taking them again records a new
// pose.
void MachineReset::watch() {
    kept_.resize(machines.size());
    const long long now = static_cast<long long>(runtime().time().frameCount());
    for (size_t i = 0; i < machines.size(); ++i) {
        const GameObject* machine = machines[i].get();
        const bool driven = isDriven(machine);
        Kept& k = kept_[i];
        if (driven && !k.driven) {
            k.since = now;
            k.position = machine->transform().position();
            k.rotation = machine->transform().rotation();
        }
        k.driven = driven;
    }
}

void MachineReset::ResetMachine() {
    if (!machines.empty()) return resetDriven();
    // The pause panel's copy: the level being played has the machines.
    for (MachineReset* level : runtime().findObjectsOfType<MachineReset>())
        if (level != this && !level->machines.empty()) return level->resetDriven();
    runtime().log().write("MachineReset: no level watches its machines");
}

void MachineReset::resetDriven() {
    // Brings the records up to date first: a machine handed over since the last frame gets its
    // pose, and one just released is no longer a candidate. It also means a chosen entry has a
    // live machine, so the pointer below needs no test.
    watch();
    int chosen = -1;
    // With several machines driven, the latest hand-over wins: frame 90 beats frame 40. On a tie
    // the earlier list entry stays.
    for (size_t i = 0; i < kept_.size(); ++i)
        if (kept_[i].driven && (chosen < 0 || kept_[i].since > kept_[static_cast<size_t>(chosen)].since))
            chosen = static_cast<int>(i);
    if (chosen < 0) {
        runtime().log().write("MachineReset: no machine is driven");
        return;
    }
    const Kept& k = kept_[static_cast<size_t>(chosen)];
    GameObject* machine = machines[static_cast<size_t>(chosen)].get();
    // Upright: only the heading of the kept pose counts.
    const glm::vec3 ahead = k.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Angle about the vertical axis, measured from +z: facing +z gives 0 and facing +x gives 90
    // degrees. The y part is left out, which drops the pitch.
    const float heading = std::atan2(ahead.x, ahead.z);
    const glm::quat upright = glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f));
    machine->transform().setPositionAndRotation(k.position + glm::vec3(0.0f, lift, 0.0f), upright);
    if (auto* body = machine->getComponent<RigidBody>()) {
        // Speed and spin from before the reset would otherwise carry on from the new pose. Waking
        // the body lets it fall through the lift height instead of hanging there asleep.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
        body->wakeUp();
    }
    runtime().log().write("reset " + machine->name());
}

// The machine list and the button are optional because a copy may hold just one of them.
DIG_REGISTER_TYPE(MachineReset, t) {
    t.optionalField("machines", &MachineReset::machines);
    t.field("lift", &MachineReset::lift);
    t.optionalField("resetButton", &MachineReset::resetButton);
    t.method("ResetMachine", &MachineReset::ResetMachine);
}

} // namespace dig
