/*
 * Advances a clock by each frame's delta time, derives the picture index from it, and copies the
 * strip name to the Image beside it.
 */
#include "platform/ui/SpriteAnimator.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Image.h"

namespace dig {

void SpriteAnimator::frame() {
    if (frameCount > 1 && framesPerSecond > 0.0f) {
        clock_ += runtime().time().deltaTime();
        const float length = static_cast<float>(frameCount) / framesPerSecond;
        // Wrapping keeps the clock small, so float precision holds. With 4 pictures at 8 per
        // second the length is 0.5 s, and clock 0.3 shows picture 2.
        clock_ = std::fmod(clock_, length);
        current_ = static_cast<int>(clock_ * framesPerSecond) % frameCount;
    } else {
        current_ = 0;
    }
    if (auto* image = getComponent<Image>(); image && !sprite.empty()) image->sprite = sprite;
}

DIG_REGISTER_TYPE(SpriteAnimator, t) {
    t.field("sprite", &SpriteAnimator::sprite);
    t.field("frameCount", &SpriteAnimator::frameCount, {0, 100000});
    t.field("framesPerSecond", &SpriteAnimator::framesPerSecond, {0, 1000});
}

} // namespace dig
