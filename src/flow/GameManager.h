#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class MissionUI;
class LevelManager;
class AudioSource;
class Image;
class ParticleSystem;

/// The level run controller: one run of one level, from the fade-in to the completion or game-over panel,
/// and the buttons that leave or pause the run. Machines call LevelComplete and GameOver.
class GameManager : public Component {
public:
    Ref<MissionUI> mUI;
    Ref<GameObject> explosions;     ///< celebration effect, switched on by every completion call
    Ref<GameObject> execBase;       ///< carries the joystick whose sprite animator gets a per-level look
    Ref<GameObject> driveControls;
    Ref<GameObject> pnLevelComplete;
    Ref<GameObject> pnGamePlay;     ///< on-screen controls and the pause button
    Ref<GameObject> pnGameOver;
    Ref<GameObject> pnPause;
    Ref<GameObject> nextButton;
    Ref<GameObject> moreLevels;     ///< shown instead of Next after levels 10 and above
    Ref<GameObject> pnPleaseWait;   ///< cover while returning to the main menu
    Ref<GameObject> btnReplay;
    std::vector<Ref<GameObject>> btns;
    Ref<LevelManager> levelManager; ///< found in the scene at start when left empty
    std::string buttonClick;        ///< click clip
    std::string levelCompletSound;
    Ref<AudioSource> audioSource;   ///< plays buttonClick
    Ref<Image> blkScreen;           ///< full-screen black image of the fades
    std::string handSprite;         ///< joystick look for levels 1 and 10
    std::string graapleSprite;      ///< joystick look for level 5
    std::string simpleSprite;       ///< joystick look for levels 3, 4, 6, 7 and 9
    Ref<ParticleSystem> congratsParticles; ///< the congratulation particles; their object is switched on during completion

    void started() override;

    /// Declares the level done; may be called more than once (the unlock bookkeeping runs once per run).
    void LevelComplete();
    /// Declares the run failed; only the first call of a run has an effect.
    void GameOver();
    /// Fades the black image in and out again.
    void blackScreen();

    void btn_Next();
    void btn_Replay();
    void btn_MainMenu();
    void btn_pause();
    void btn_resume();
    void btn_moreFun();
    void btn_rate_Now();

    /// The first LevelComplete of this run has been handled.
    [[nodiscard]] bool completionBooked() const { return levelselectioncheck; }
    [[nodiscard]] bool gameOverDeclared() const { return isOver; }

private:
    void chooseJoystickLook();
    void startFade();
    void playClick();
    Routine completion();
    Routine returnToMenu();
    Routine gameOverRoutine();
    /// Under a panel that ends the run no machine control stays: an open briefing and every canvas of the
    /// level being played (the site keeps its own machine controls) go dark, and so does the in-play panel,
    /// all of it or, with `keepBars`, all but its progress bars.
    void putControlsAway(bool keepBars);

    bool isCompleted = false;
    bool isOver = false;
    std::vector<Ref<GameObject>> siteCanvases_; ///< the played level's canvases, kept when its site is detached
    bool levelselectioncheck = false;
};

} // namespace dig
