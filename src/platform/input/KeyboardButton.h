#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dig {

/// Lets a key tap the Button on its object as a finger would, for desktop players: when `key` goes down
/// while the button takes taps and nothing on the screen covers its middle, the button is pressed, let go
/// and clicked. A key taps one button per press, so "Escape" can open the pause panel and close it again
/// with the next press.
class KeyboardButton : public Component {
public:
    std::string key; ///< key name as the keyboard reports it ("Return", "Escape", "R")

    void frame() override;

    /// True when a finger on the button's middle would reach it now.
    [[nodiscard]] bool reachable() const;
};

} // namespace dig
