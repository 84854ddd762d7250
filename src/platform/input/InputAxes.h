#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Service.h"

namespace dig {

/// Named virtual axes ("execBody", "Horizontal"...) read as floats in -1..1. On-screen controls, the
/// keyboard map and input scripts write them; machines read them every physics step.
class InputAxes : public Service {
public:
    explicit InputAxes(Runtime& runtime) : Service(runtime) {}

    /// Current value of an axis; 0 for one never set.
    [[nodiscard]] float axis(std::string_view name) const;
    /// Sets an axis, clamped to -1..1.
    void setAxis(std::string_view name, float value);
    [[nodiscard]] const std::map<std::string, float, std::less<>>& all() const { return axes_; }

private:
    std::map<std::string, float, std::less<>> axes_;
};

} // namespace dig
