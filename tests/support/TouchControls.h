#pragma once
#include <string>
#include <vector>

namespace dig {
class Runtime;
}

namespace dig::test {

/// Paths of the switched-on touch controls a finger could work (buttons, hold buttons, sticks) that are not
/// `panel` itself or under it, sorted.
std::vector<std::string> touchControlsOutside(const Runtime& runtime, const std::string& panel);

} // namespace dig::test
