#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Service.h"

union SDL_Event;

namespace dig {

/// Where the 1280×720 reference layout sits in the window: scaled evenly to fit and centred.
struct LayoutFit {
    float scale = 1.0f;        ///< window pixels per reference pixel
    glm::vec2 offset{0.0f};    ///< window pixel of the layout's top-left corner

    /// Fits the reference layout into a drawable of `size` pixels.
    [[nodiscard]] static LayoutFit of(glm::ivec2 size);
    /// Window pixel to reference-layout pixel.
    [[nodiscard]] glm::vec2 toLayout(glm::vec2 pixel) const { return (pixel - offset) / scale; }
};

/// SDL's mouse, touch and keyboard events turned into the runtime's pointers and keys. Events are queued
/// as the window receives them and delivered at the input step of the next frame. The mouse is pointer 0;
/// each finger gets its own pointer from 1 up, so several fingers drive and operate at once.
class SdlInput : public Service {
public:
    /// Made by runtime.service<SdlInput>(); call setWindow() before the first event.
    explicit SdlInput(Runtime& runtime) : Service(runtime) {}

    /// Window size in points and drawable size in pixels (they differ on high-density screens).
    void setWindow(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
    /// Takes one SDL event; returns true when it was input.
    bool queue(const SDL_Event& event);
    /// Delivers the queued events (frame step 2).
    void sampleInput() override;

    /// Key name as the Keyboard service knows it ("W", "Left", "Space", "F11").
    [[nodiscard]] static std::string keyName(int sdlKeycode);
    /// Reference-layout point of a window point.
    [[nodiscard]] glm::vec2 toLayout(glm::vec2 windowPoint) const;

    /// One input as it reaches the pointers or the keys.
    struct Pending {
        enum Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } kind;
        int pointer = 0;
        glm::vec2 at{0.0f}; ///< reference-layout point
        std::string key;
    };
    /// Told of every input as it is delivered (a recording of the run listens here).
    std::function<void(const Pending&)> onDelivered;

private:
    int pointerFor(long long fingerId, bool make);

    std::vector<Pending> pending_;
    std::map<long long, int> fingers_;
    bool mouseDown_ = false;
    glm::ivec2 window_{1280, 720};
    glm::ivec2 drawable_{1280, 720};
};

} // namespace dig
