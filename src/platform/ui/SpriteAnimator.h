#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dig {

/// Plays a strip of pictures on the Image of its object: `sprite` names the strip, `frameCount` pictures
/// long, shown at `framesPerSecond`. Changing `sprite` changes the look at the next frame; switching the
/// component off freezes the Image as it is.
class SpriteAnimator : public Component {
public:
    std::string sprite;
    int frameCount = 1;
    float framesPerSecond = 8.0f;

    void frame() override;

    /// Index of the picture shown now, 0..frameCount-1.
    [[nodiscard]] int currentFrame() const { return current_; }

private:
    float clock_ = 0.0f;
    int current_ = 0;
};

} // namespace dig
