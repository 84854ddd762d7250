#include "flow/LevelCard.h"

#include "flow/BonusLevels.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Image.h"

namespace dig {

namespace {
// Grey of the same lightness, a little washed out, so a locked job still shows what it is.
glm::vec4 greyed(glm::vec4 c) {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float g = 0.45f + 0.4f * luma;
    return {g, g, g, c.a};
}
} // namespace

bool LevelCard::locked() const {
    return level > Preferences::Instance()->LevelUnlock();
}

// Completing a level unlocks the next one, so every level below the highest unlocked one is done. The bonus
// levels open together once level 10 is done, which says nothing about the bonus levels themselves.
bool LevelCard::completed() const {
    return level < Preferences::Instance()->LevelUnlock() && level <= BonusLevels::kLastNumberedLevel;
}

void LevelCard::started() {
    switchObject(*this, star, completed(), "star");
    if (!locked()) return;
    if (GameObject* p = picture.get()) {
        for (Image* image : p->getComponentsInChildren<Image>(true))
            image->setColor(greyed(image->color));
    } else {
        reportUnset(*this, "picture");
    }
}

DIG_REGISTER_TYPE(LevelCard, t) {
    t.field("level", &LevelCard::level);
    t.field("picture", &LevelCard::picture);
    t.field("star", &LevelCard::star);
}

} // namespace dig
