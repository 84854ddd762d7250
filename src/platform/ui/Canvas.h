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

    /// Plays `pressSound` for a press on `pressed` (an element of some canvas; the nearest canvas above it
    /// decides). Nothing when that canvas has no press sound; one log line when it has no AudioSource.
    static void playPressSound(const Component& pressed);

private:
    bool reported_ = false;
};

} // namespace dig
