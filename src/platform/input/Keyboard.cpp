/*
 * Tracks held keys and turns presses and releases into flags that last one sample. press and
 * release update down_ at once but queue the change, which sampleInput then publishes to wentDown
 * and wentUp, so a tap that falls between two samples still shows in both.
 */
#include "platform/input/Keyboard.h"

namespace dig {

void Keyboard::press(std::string_view key) {
    // Repeated presses of a held key queue nothing.
    if (down_.emplace(key).second) pressedNow_.emplace(key);
}

void Keyboard::release(std::string_view key) {
    if (auto it = down_.find(key); it != down_.end()) {
        down_.erase(it);
        releasedNow_.emplace(key);
    }
}

bool Keyboard::isDown(std::string_view key) const { return down_.find(key) != down_.end(); }

bool Keyboard::wentDown(std::string_view key) const { return pressedThisFrame_.find(key) != pressedThisFrame_.end(); }

bool Keyboard::wentUp(std::string_view key) const { return releasedThisFrame_.find(key) != releasedThisFrame_.end(); }

bool Keyboard::pressTaken(std::string_view key) const { return taken_.find(key) != taken_.end(); }

void Keyboard::takePress(std::string_view key) { taken_.emplace(key); }

void Keyboard::sampleInput() {
    taken_.clear();
    pressedThisFrame_.swap(pressedNow_);
    pressedNow_.clear();
    releasedThisFrame_.swap(releasedNow_);
    releasedNow_.clear();
}

} // namespace dig
