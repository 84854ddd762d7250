#pragma once
#include "platform/core/fwd.h"

namespace dig {

/// Advances every running tween once a frame (frame step 5).
class TweenEngine {
public:
    explicit TweenEngine(Runtime& runtime);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// Moves every tween on by one frame: scaled tweens by `scaledSeconds`, unscaled ones by `unscaledSeconds`.
    void advance(float scaledSeconds, float unscaledSeconds);

private:
    Runtime& runtime_;
};

} // namespace dig
