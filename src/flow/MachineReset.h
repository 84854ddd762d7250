#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// Puts a tipped or stuck machine back on its wheels. The copy in a level root watches the level's machines
/// and keeps each one's pose from the moment the child was given its controls; `ResetMachine` sets the machine
/// driven now back to that pose, standing and still. The pause panel holds a copy without machines, which
/// hands its button's press to the copy of the level being played and shows the button only while that
/// level has a machine driven (a crane on its tower or a pump at work has nothing to put back).
class MachineReset : public Component {
public:
    std::vector<Ref<GameObject>> machines; ///< the level's drivable machines, each with a vehicle controller
    float lift = 0.3f;                     ///< set down this far above the kept pose, so the wheels drop in
    Ref<GameObject> resetButton;           ///< optional: shown only while there is a machine to reset

    void switchedOn() override;
    void frame() override;

    /// Resets the machine driven now; nothing when none is.
    void ResetMachine();
    /// True while a press would reset a machine: this copy's, or else a level's, has one driven.
    [[nodiscard]] bool canReset() const;

private:
    struct Kept {
        bool driven = false;
        long long since = -1; ///< frame the machine was given its controls
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void watch();
    void showButton();
    [[nodiscard]] bool drivesOne() const;
    void resetDriven();
    std::vector<Kept> kept_;
};

} // namespace dig
