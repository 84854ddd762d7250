/*
 * Keeps clamped axis values by name; each lasts until the next write, so a control that pushes an
 * axis must also return it to 0.
 */
#include "platform/input/InputAxes.h"

#include <algorithm>

namespace dig {

float InputAxes::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputAxes::setAxis(std::string_view name, float value) {
    const float v = std::clamp(value, -1.0f, 1.0f);
    if (auto it = axes_.find(name); it != axes_.end())
        it->second = v;
    else
        axes_.emplace(std::string(name), v);
}

} // namespace dig
