#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;

/// The bonus jobs after the last numbered level. Sits on the completion panel's more-levels button, which
/// the level run shows instead of Next from level 10 on: when it shows, the bonus levels open all at once
/// (the highest unlocked level becomes `lastLevel`), and its panel of picture cards starts one of them
/// through the loading screen. The level selection then offers them like any other level.
class BonusLevels : public Component {
public:
    Ref<GameObject> panel;        ///< the panel of bonus cards
    int firstLevel = 11;          ///< the first bonus level
    int lastLevel = 13;           ///< the last bonus level; opening raises the unlocked level to it
    std::string buttonClick;      ///< click clip
    Ref<AudioSource> audioSource; ///< plays the click

    void switchedOn() override;

    /// Shows the panel of bonus cards.
    void btn_open();
    /// Back to the completion panel.
    void btn_close();
    /// Stores `levelNum` (a bonus level) as the current level and loads the loading screen.
    void btnPlayLevel(int levelNum);

    /// True once the bonus levels are open (a level after the last numbered one is unlocked).
    [[nodiscard]] static bool opened();
    /// The highest level that completing a level unlocks; the bonus levels come after it.
    static constexpr int kLastNumberedLevel = 10;

private:
    void click();
};

} // namespace dig
