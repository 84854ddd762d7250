#pragma once
// Small scenes for the game-flow tests: a gameplay scene built in code, a build order of short scene files,
// and the progress a test starts from.
#include <string>
#include <utility>
#include <vector>

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Preferences.h"
#include "platform/core/Runtime.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/services/AdService.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAnimator.h"
#include "support/TestRuntime.h"

namespace dig::test {

/// Stores the progress a test starts from (and the tutorial as done unless told otherwise).
inline void storeProgress(int level, int unlock, bool tutorialDone = true) {
    auto prefs = Preferences::Instance();
    prefs->Level(level);
    prefs->LevelUnlock(unlock);
    if (tutorialDone) writeStoredInt(kTutorialKey, 1);
}

/// Writes scene files and makes them the build order, in the order given: {name, JSON text}.
inline void useScenes(TestRuntime& t, const std::vector<std::pair<std::string, std::string>>& scenes) {
    std::vector<SceneManager::Entry> entries;
    for (const auto& [name, json] : scenes)
        entries.push_back({name, t.writeFile("scenes/" + name + ".json", json)});
    t.runtime().scenes().setBuildOrder(std::move(entries));
}

/// An empty scene file.
inline std::string emptyScene(const std::string& name) { return R"({"name": ")" + name + R"(", "objects": []})"; }

/// How many times the game asked the advertising service for `call` ("showInterstitial"...).
inline int adCalls(Runtime& rt, const std::string& call) {
    int n = 0;
    for (const auto& c : rt.service<AdService>().calls()) n += c == call;
    return n;
}

/// A gameplay scene made in code: a level run controller with every panel, a level activator with
/// `rootCount` level roots (each with a first child "Site"), the black fade image and a joystick look.
struct GameplayScene {
    GameManager* gm = nullptr;
    LevelManager* levels = nullptr;
    Image* black = nullptr;
    SpriteAnimator* animator = nullptr;
    GameObject *complete = nullptr, *play = nullptr, *over = nullptr, *pause = nullptr, *next = nullptr,
               *more = nullptr, *pleaseWait = nullptr, *explosions = nullptr, *particles = nullptr;
    std::vector<GameObject*> roots;

    explicit GameplayScene(TestRuntime& t, int rootCount = 3) {
        auto off = [&](const std::string& name, GameObject* parent = nullptr) {
            GameObject& o = t.make(name, parent);
            o.setActive(false);
            return &o;
        };
        GameObject& activator = t.make("LevelManager");
        levels = &activator.addComponent<LevelManager>();
        for (int n = 1; n <= rootCount; ++n) {
            GameObject* root = off("Level" + std::to_string(n));
            t.make("Site", root);
            t.make("Machine", root);
            roots.push_back(root);
            levels->Levels.emplace_back(root);
        }
        GameObject& joystick = t.make("Joystick");
        animator = &joystick.addComponent<SpriteAnimator>();
        animator->sprite = "scene";
        black = &off("Black")->addComponent<Image>();
        complete = off("LevelComplete");
        play = &t.make("GamePlay");
        over = off("GameOver");
        pause = off("Pause");
        next = &t.make("Next", complete);
        more = off("MoreLevels", complete);
        pleaseWait = off("PleaseWait");
        explosions = off("Explosions");
        particles = off("Particles");

        GameObject& manager = t.make("GameManager");
        gm = &manager.addComponent<GameManager>();
        gm->execBase = &joystick;
        gm->blkScreen = black;
        gm->pnLevelComplete = complete;
        gm->pnGamePlay = play;
        gm->pnGameOver = over;
        gm->pnPause = pause;
        gm->nextButton = next;
        gm->moreLevels = more;
        gm->pnPleaseWait = pleaseWait;
        gm->explosions = explosions;
        gm->congratsParticles = &particles->addComponent<ParticleSystem>();
        gm->handSprite = "hand";
        gm->graapleSprite = "grapple";
        gm->simpleSprite = "simple";
    }
};

} // namespace dig::test
