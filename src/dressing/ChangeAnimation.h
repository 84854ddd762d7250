#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dig {

/// Plays a named clip on its object's Animation (bound by the scene).
class ChangeAnimation : public Component {
public:
    void Anim(std::string animName);
};

} // namespace dig
