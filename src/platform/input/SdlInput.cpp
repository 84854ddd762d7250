/*
 * Turns SDL events into pointer and key input in two stages. queue() filters and converts an event
 * as it arrives, using the window sizes set at that moment, and appends it to pending_;
 * sampleInput() later passes the batch to PointerInput and Keyboard in arrival order. A size
 * change therefore affects only events queued after setWindow().
 */
#include "platform/input/SdlInput.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/Runtime.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Canvas.h"

namespace dig {

LayoutFit LayoutFit::of(glm::ivec2 size) {
    LayoutFit f;
    const glm::vec2 s(std::max(size.x, 1), std::max(size.y, 1));
    // The tighter direction sets the scale and the other gets equal bars: 1920×1200 gives min(1.5,
    // 1.67) = 1.5 and an offset of (0, 60).
    f.scale = std::min(s.x / Canvas::kReferenceWidth, s.y / Canvas::kReferenceHeight);
    f.offset = (s - glm::vec2(Canvas::kReferenceWidth, Canvas::kReferenceHeight) * f.scale) * 0.5f;
    return f;
}

void SdlInput::setWindow(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // At least 1 each way, since toLayout() divides by the window size.
    window_ = glm::max(windowPoints, glm::ivec2(1));
    drawable_ = glm::max(drawablePixels, glm::ivec2(1));
}

glm::vec2 SdlInput::toLayout(glm::vec2 windowPoint) const {
    // Points become pixels first: with a 1280-wide window and a 2560-wide drawable, x = 100 is
    // pixel 200.
    const glm::vec2 pixel = windowPoint * glm::vec2(drawable_) / glm::vec2(window_);
    return LayoutFit::of(drawable_).toLayout(pixel);
}

std::string SdlInput::keyName(int code) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
    return name ? std::string(name) : std::string();
}

int SdlInput::pointerFor(long long fingerId, bool make) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    // Motion or a lift of a finger with no recorded press yields -1, and queue() drops the event.
    if (!make) return -1;
    // The lowest free number, so ids stay small however many touches a session sees.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& kv) { return kv.second == id; })) ++id;
    fingers_[fingerId] = id;
    return id;
}

bool SdlInput::queue(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as made-up mouse events; the finger events carry them already.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        pending_.push_back({mouseDown_ ? Pending::PointerDown : Pending::PointerUp, 0,
                            toLayout({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), {}});
        return true;
    case SDL_MOUSEMOTION:
        // Without the left button held there is no hover movement to report, but the event still
        // counts as input.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
        pending_.push_back({Pending::PointerMove, 0,
                            toLayout({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}), {}});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are 0..1 across the window.
        const glm::vec2 point(e.tfinger.x * static_cast<float>(window_.x), e.tfinger.y * static_cast<float>(window_.y));
        const int id = pointerFor(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id < 0) return true;
        const auto kind = e.type == SDL_FINGERDOWN ? Pending::PointerDown
                          : e.type == SDL_FINGERUP ? Pending::PointerUp
                                                   : Pending::PointerMove;
        pending_.push_back({kind, id, toLayout(point), {}});
        // The number is free for the next finger at once; the lift is already queued, so it is
        // delivered before any press that reuses it.
        if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is swallowed, so a held key gives one press and one release.
        if (e.key.repeat) return true;
        pending_.push_back({e.type == SDL_KEYDOWN ? Pending::KeyDown : Pending::KeyUp, 0, {}, keyName(e.key.keysym.sym)});
        return true;
    default: return false;
    }
}

void SdlInput::sampleInput() {
    if (pending_.empty()) return;
    std::vector<Pending> batch;
    // Swapped out first, so an event queued during delivery waits for the next call and leaves
    // this loop's vector untouched.
    batch.swap(pending_);
    auto& pointers = runtime().service<PointerInput>();
    auto& keys = runtime().service<Keyboard>();
    for (const Pending& p : batch) {
        if (onDelivered) onDelivered(p);
        switch (p.kind) {
        case Pending::PointerDown: pointers.down(p.pointer, p.at); break;
        case Pending::PointerMove: pointers.move(p.pointer, p.at); break;
        case Pending::PointerUp: pointers.up(p.pointer, p.at); break;
        case Pending::KeyDown: keys.press(p.key); break;
        case Pending::KeyUp: keys.release(p.key); break;
        }
    }
}

} // namespace dig
