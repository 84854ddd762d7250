/*
 * Gathers the paths of enabled controls of five types across the runtime and drops those belonging
 * to one panel.
 */
#include "support/TouchControls.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/input/CraneStick.h"
#include "platform/input/HoldButton.h"
#include "platform/input/Joystick.h"
#include "platform/input/TwoAxisStick.h"
#include "platform/ui/Button.h"

namespace dig::test {

std::vector<std::string> touchControlsOutside(const Runtime& runtime, const std::string& panel) {
    std::vector<std::string> out;
    auto collect = [&](const auto& controls) {
        for (const Component* c : controls) {
            const std::string path = c->object().path();
            // The added slash makes the prefix end at a whole name: for panel "Hud/Pad",
            // "Hud/Pad/Fire" is left out but "Hud/Pad2" is reported.
            if (c->enabled() && path != panel && path.rfind(panel + "/", 0) != 0) out.push_back(path);
        }
    };
    collect(runtime.findObjectsOfType<Button>());
    collect(runtime.findObjectsOfType<HoldButton>());
    collect(runtime.findObjectsOfType<Joystick>());
    collect(runtime.findObjectsOfType<CraneStick>());
    collect(runtime.findObjectsOfType<TwoAxisStick>());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace dig::test
