#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The level activator of the gameplay scene: switches on the root of the stored level (level N is element
/// N-1 of `Levels`), or the tutorial while the player has not done it.
class LevelManager : public Component {
public:
    Ref<GameObject> env;                 ///< shared environment, switched on when the activator is made
    Ref<GameObject> tutorial;            ///< root of the tutorial
    std::vector<Ref<GameObject>> Levels; ///< level roots; level N is element N-1
    bool testLevel = false;              ///< play testLevelNum whatever is stored
    int testLevelNum = 1;

    void created() override;
    void started() override;

    /// Level number activated in this run (0 until then, and while the tutorial runs).
    [[nodiscard]] int currentLevel() const { return curLevel; }
    /// Root of level `level` (counted from 1), or nullptr with one log line when the list has none.
    [[nodiscard]] GameObject* levelRoot(int level) const;

private:
    int curLevel = 0;
};

} // namespace dig
