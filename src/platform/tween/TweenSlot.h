#pragma once
// The engine's storage of one tween, split so that a frame's update only walks the small hot part.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "platform/core/fwd.h"
#include "platform/tween/Ease.h"

namespace dig::detail {

/// Which value a tween drives; the target pointer's type follows from it.
enum class TweenKind : std::uint8_t {
    Position,          // Transform, world position
    LocalPosition,     // Transform
    PositionAxis,      // Transform, one axis of the world position
    LocalPositionAxis, // Transform
    Rotation,          // Transform, world rotation, shortest way
    LocalRotation,     // Transform
    LocalScale,        // Transform
    LocalScaleAxis,    // Transform
    ShakeRotation,     // Transform, swings about the local rotation it had at the start
    ImageAlpha,        // Image
    TextAlpha,         // Text
    GroupAlpha,        // CanvasGroup
    Fill,              // Image
    AnchoredPosition,  // RectTransform
    TextReveal,        // Text
    Value,             // none: a setter in the extras
};

enum class SlotState : std::uint8_t { Free, Live, Ended };

enum TweenFlag : std::uint8_t {
    Started = 1,   // start values taken
    Paused = 2,
    Unscaled = 4,  // runs on real time
    Fresh = 8,     // not yet seen by an update
    EulerEnd = 16, // ends on the exact Euler angles asked for
    FadeOut = 32,  // a shake that dies down
    HasUpdate = 64, // calls back on every update (kept here so updates need not read the extras)
};

/// Start and end values; which member is used follows from the kind.
union TweenValues {
    struct {
        glm::vec3 from, to;
    } vec3;
    struct {
        glm::quat from, to;
    } rotation;
    struct {
        glm::quat base;
        glm::vec3 strength; // degrees about x, y, z
        float swings;
    } shake;
    struct {
        glm::vec2 from, to;
    } vec2;
    struct {
        float from, to;
    } scalar;
    struct {
        int shown;  // visible characters written last
        int length; // visible characters to walk through
    } text;
};

/// What every update reads.
struct TweenSlot {
    double clock = 0.0; // seconds run, delay included
    float delay = 0.0f;
    float duration = 0.0f;
    std::uint32_t generation = 1;
    std::uint32_t createdFrame = 0;
    TweenKind kind = TweenKind::Value;
    Ease ease = defaultEase;
    std::uint8_t axis = 0;
    std::uint8_t flags = 0;
    SlotState state = SlotState::Free;
    Object* const* life = nullptr; // the watched target's life token; null = nothing watched
    void* target = nullptr;
    TweenValues values{};

    [[nodiscard]] bool has(TweenFlag f) const { return (flags & f) != 0; }
    void set(TweenFlag f, bool on) { flags = static_cast<std::uint8_t>(on ? (flags | f) : (flags & ~f)); }
    /// The watched target is gone.
    [[nodiscard]] bool targetLost() const { return life && !*life; }
    /// The object or component the tween belongs to, or nullptr.
    [[nodiscard]] const Object* owner() const { return life ? *life : nullptr; }
};

/// What only starting, callbacks and the end read.
struct TweenExtras {
    std::shared_ptr<Object*> life; // keeps TweenSlot::life valid
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void(float)> setter;
    std::string fromText;
    std::string toText;
    glm::vec3 endEuler{0.0f};
};

} // namespace dig::detail
