#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Settings shared by a user-interface element and everything under it: one opacity, and whether the
/// group takes input at all.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f; ///< 0..1, multiplies the opacity of every element in the group
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Opacity of the whole group, 0..1 (clamped).
    void setAlpha(float a);
};

} // namespace dig
