/*
 * Shows the mission briefing when the level starts, with the text chosen by the stored level
 * number. The text is set only in started; the two buttons just hide and show the panel around it.
 */
#include "flow/MissionUI.h"

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Text.h"

namespace dig {

void MissionUI::started() {
    // An absent key reads as 0, so the briefing stays closed until the tutorial key holds 1.
    if (readStoredInt(kTutorialKey) != 1) return;
    switchObject(*this, panelMission, true, "panelMission");
    // Level 1 maps to element 0. Level 0 gives -1, which is reported with the panel already open
    // and its text unchanged. Widening before the subtraction keeps it from overflowing.
    const long long index = static_cast<long long>(Preferences::Instance()->Level()) - 1;
    if (index < 0 || index >= static_cast<long long>(missions.size())) {
        reportMissingElement(*this, "missions", index);
        return;
    }
    if (Text* text = txtMission.get()) text->setText(missions[static_cast<size_t>(index)]);
    else reportUnset(*this, "txtMission");
}

void MissionUI::btnCloseBriefing() { switchObject(*this, panelMission, false, "panelMission"); }
void MissionUI::btnOpenBriefing() { switchObject(*this, panelMission, true, "panelMission"); }

DIG_REGISTER_TYPE(MissionUI, t) {
    t.field("txtMission", &MissionUI::txtMission);
    t.field("panelMission", &MissionUI::panelMission);
    t.field("missions", &MissionUI::missions);
    t.method("btnCloseBriefing", &MissionUI::btnCloseBriefing);
    t.method("btnOpenBriefing", &MissionUI::btnOpenBriefing);
}

} // namespace dig
