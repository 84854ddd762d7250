/*
 * Decides what the gameplay scene plays: the environment goes on at creation, and at start either
 * the tutorial or one level root follows.
 */
#include "flow/LevelManager.h"

#include <string>

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void LevelManager::created() { switchObject(*this, env, true, "env"); }

// The tutorial branch returns first, so it wins even over testLevel, and curLevel stays 0.
void LevelManager::started() {
    if (readStoredInt(kTutorialKey) != 1) {
        switchObject(*this, tutorial, true, "tutorial");
        return;
    }
    auto prefs = Preferences::Instance();
    if (testLevel) {
        curLevel = testLevelNum;
        // Stored as well, so code that reads the level from the preferences sees the test level
        // too.
        prefs->Level(testLevelNum);
    } else {
        curLevel = prefs->Level();
    }
    if (GameObject* root = levelRoot(curLevel)) root->setActive(true);
    runtime().log().write("level " + std::to_string(prefs->Level()));
}

GameObject* LevelManager::levelRoot(int level) const {
    return elementOf(*this, Levels, static_cast<long long>(level) - 1, "Levels");
}

DIG_REGISTER_TYPE(LevelManager, t) {
    t.field("env", &LevelManager::env);
    t.field("tutorial", &LevelManager::tutorial);
    t.field("Levels", &LevelManager::Levels);
    t.field("testLevel", &LevelManager::testLevel);
    t.field("testLevelNum", &LevelManager::testLevelNum);
}

} // namespace dig
