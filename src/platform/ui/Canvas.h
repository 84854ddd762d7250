#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dig {

/// Root of a user interface laid out in the reference layout (1280×720 canvas units, origin bottom-left,
/// y up). Elements under it are RectTransforms; canvases with a higher sort order are drawn over and take
/// pointer hits before lower ones.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    int sortOrder = 0;
    /// Clip every button and hold button under this canvas plays when a finger lands on it, through the
    /// AudioSource on the canvas's object ("" for silence).
    std::string pressSound;

    /// Makes sure pointers reach the interface.
    void created() override;

    /// Plays the press sound for a press on `pressed`: that of the nearest canvas above it that has one.
    /// Nothing when none has; one log line when that canvas has no AudioSource.
    static void playPressSound(const Component& pressed);
    /// The canvas whose press sound a press on an element of `o` plays, or nullptr when it plays none.
    [[nodiscard]] static Canvas* pressSoundOf(const GameObject& o);

private:
    bool reported_ = false;
};

} // namespace dig
