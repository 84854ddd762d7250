#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;

class VehicleController;

/// Says a machine's name when it is handed the controls: watches the 'driver may control' switch of the
/// vehicle on `machine` (empty: its own object) and speaks when it turns on. A machine that starts with the
/// controls is not named: the briefing speaks then.
class SpokenName : public Component {
public:
    std::string spokenName;  ///< what the child hears, "Excavator"
    Ref<GameObject> machine; ///< carries the vehicle controller; empty means this object

    void started() override;
    void frame() override;

private:
    Ref<AudioSource> voice_;
    [[nodiscard]] VehicleController* vehicle() const;

    bool hadControl_ = false;
    bool reported_ = false;
};

} // namespace dig
