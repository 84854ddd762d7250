#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Text;

/// The mission briefing: opens its panel with the current level's mission text once the tutorial is done.
class MissionUI : public Component {
public:
    Ref<Text> txtMission;              ///< receives the mission text
    Ref<GameObject> panelMission;      ///< the briefing panel
    std::vector<std::string> missions; ///< element N-1 belongs to level N

    void started() override;

    /// Closes the briefing panel.
    void btnCloseBriefing();
    /// Opens the briefing panel again.
    void btnOpenBriefing();
};

} // namespace dig
