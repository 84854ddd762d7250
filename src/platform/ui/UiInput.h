#pragma once
#include <map>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/core/Service.h"
#include "platform/input/PointerInput.h"

namespace dig {

/// Turns pointer downs, moves and ups (reference-layout pixels, origin top-left) into events on
/// user-interface elements: pointerPressed on the element under the finger, drags once the finger has
/// slid more than kSlideThreshold, pointerReleased when it lifts, and pointerClicked only for a tap, that
/// is a release over the pressed element of a finger that did not slide away. Several fingers at once are
/// tracked separately. The delta of dragStarted is the whole slide since the press; later deltas are the
/// movement since the previous event.
///
/// An element takes hits when it is active, no CanvasGroup above it blocks raycasts, and it carries an
/// Image with raycastTarget on (or, without an Image, a PointerReceiver component). When a drag ends, the dragged
/// element hears dragEnded, then the element under the pointer (or the nearest receiver above it) hears
/// droppedOn. Higher canvas sort orders win, then the element
/// drawn last (later in hierarchy order).
class UiInput : public Service {
public:
    /// Canvas units a finger may move before a press becomes a drag (and loses its tap).
    static constexpr float kSlideThreshold = 12.0f;

    explicit UiInput(Runtime& runtime);
    ~UiInput() override;

    /// The element that takes a hit at a screen point, or nullptr.
    [[nodiscard]] GameObject* hitTest(glm::vec2 screen) const;
    /// Feeds one pointer report (the PointerInput service calls this).
    /// Returns true when the pointer went down on an element (the interface keeps it until it lifts).
    bool handle(PointerInput::Phase phase, int pointerId, glm::vec2 screen);

private:
    struct Press {
        Ref<GameObject> pressed; ///< receives press, release and click
        Ref<GameObject> dragged; ///< receives the drag, once sliding
        glm::vec2 pressAt{0.0f};
        glm::vec2 last{0.0f};
        bool sliding = false;
    };
    void down(int id, glm::vec2 screen);
    void move(int id, glm::vec2 screen);
    void up(int id, glm::vec2 screen);

    std::map<int, Press> presses_;
};

} // namespace dig
