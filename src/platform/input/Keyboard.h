#pragma once
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Service.h"

namespace dig {

/// Keys held down, by name ("W", "Left", "Space"...), fed by the window or an input script.
class Keyboard : public Service {
public:
    explicit Keyboard(Runtime& runtime) : Service(runtime) {}

    void press(std::string_view key);
    void release(std::string_view key);
    /// True while the key is held.
    [[nodiscard]] bool isDown(std::string_view key) const;
    /// True in the frame the key went down.
    [[nodiscard]] bool wentDown(std::string_view key) const;
    /// True in the frame the key went up.
    [[nodiscard]] bool wentUp(std::string_view key) const;
    /// A key press that a control has acted on this frame: one press taps one button.
    [[nodiscard]] bool pressTaken(std::string_view key) const;
    void takePress(std::string_view key);
    /// The pointer id of taps made with keys.
    static constexpr int kPointerId = -2;
    void sampleInput() override;

private:
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> pressedNow_;
    std::set<std::string, std::less<>> pressedThisFrame_;
    std::set<std::string, std::less<>> releasedNow_;
    std::set<std::string, std::less<>> releasedThisFrame_;
    std::set<std::string, std::less<>> taken_;
};

} // namespace dig
