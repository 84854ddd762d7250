#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;
class WebAddresses;

/// The main menu: Play opens the level selection; the other buttons open web pages (behind the parental
/// gate), the exit confirmation, or free play in level 11.
class MainMenuUI : public Component {
public:
    std::string BtnClickClip;       ///< the click sound
    Ref<GameObject> MainMenu;       ///< the main menu panel
    Ref<GameObject> panelLevel;     ///< the level selection panel
    Ref<GameObject> exit_Panel;     ///< the exit confirmation panel
    Ref<GameObject> settings_Panel;
    Ref<GameObject> exit;
    Ref<GameObject> btn1;
    Ref<GameObject> btn2;
    static inline bool firstLoad = false;

    void started() override;

    void btn_Play();
    void btn_More_Fun();
    void btn_RateUs();
    void btn_Pricavy();
    void btn_Settings();
    void btn_Exit();
    void btn_Exit_Yes();
    void btn_Exit_No();
    /// Free play: level 11 through the loading screen.
    void free();
    /// Plays the click from its start, unless the menu's canvas clicks on every press by itself.
    void PlaySound();
    /// True when the canvas of the `MainMenu` panel plays a press sound for every button.
    [[nodiscard]] bool pressesClick() const;

    /// The source the click plays on (made at first activation).
    [[nodiscard]] AudioSource* clickSource() const { return srcBtnClick.get(); }

private:
    void openPage(std::string WebAddresses::*page);

    Ref<AudioSource> srcBtnClick;
};

} // namespace dig
