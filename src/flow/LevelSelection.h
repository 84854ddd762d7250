#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;
class Button;

/// The level selection panel: unlocks the level buttons up to the highest unlocked level and starts the
/// chosen level through the loading screen.
class LevelSelection : public Component {
public:
    std::string BtnClickClip;
    Ref<GameObject> mainMenu;       ///< the main menu panel
    Ref<GameObject> levelSelection; ///< the level selection panel
    Ref<GameObject> btnParent;
    std::vector<Ref<Button>> levels; ///< level buttons in row order; element j is for level j+1

    void started() override;

    /// Back to the main menu panel.
    void btn_back();
    /// Stores `levelNum` as the current level and loads the loading screen.
    void btnSelectLevel(int levelNum);
    /// Plays the main menu's click.
    void PlaySound();

private:
    Ref<AudioSource> srcBtnClick;
};

} // namespace dig
