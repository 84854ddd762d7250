#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// One card of the level selection, told in pictures: a star once its level is done, and its picture
/// greyed while the level is locked (the padlock is the level selection's own child "lock").
class LevelCard : public Component {
public:
    int level = 1;           ///< the level the card starts
    Ref<GameObject> picture; ///< the job's picture; every image under it is greyed while locked
    Ref<GameObject> star;    ///< shown once the level has been completed

    void started() override;

    /// True when the level is beyond the highest unlocked one.
    [[nodiscard]] bool locked() const;
    /// True when the level has been completed (a later level is unlocked); never known for a bonus level.
    [[nodiscard]] bool completed() const;
};

} // namespace dig
