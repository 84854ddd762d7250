#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;

class VehicleController;

/// Says a machine's name when it is handed the controls: watches the 'driver may control' switch of the
/// vehicle on `machine` (empty: its own object) and speaks when it turns on. A machine driven from a panel
/// instead of a vehicle (the pump) is handed the controls when its panel, `controls`, comes on. A machine
/// that starts with the controls is not named: the briefing speaks then.
class SpokenName : public Component {
public:
    std::string spokenName;   ///< what the child hears, "Excavator"
    Ref<GameObject> machine;  ///< carries the vehicle controller; empty means this object
    Ref<GameObject> controls; ///< the control panel of a machine without a vehicle

    void started() override;
    void frame() override;

private:
    [[nodiscard]] VehicleController* vehicle() const;
    /// Whether the machine has the controls now; `watched` is false when there is nothing to watch.
    [[nodiscard]] bool hasControl(bool& watched) const;

    Ref<AudioSource> voice_;
    bool hadControl_ = false;
    bool reported_ = false;
};

} // namespace dig
