/*
 * Moves the first entry of Sprite with the pointer and sends it home when it is released without
 * rightplace set. started() records the home position that the release later tweens to. The
 * image's hit test is turned off when a drag starts and comes back on only when the homeward tween
 * completes, so those two steps belong together.
 */
#include "dressing/Draggable.h"

#include "dressing/PuzzleSound.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/PointerEvent.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace dig {

namespace {
constexpr float kHomeSeconds = 0.5f;
constexpr const char* kPieceTakenClip = "piecePickup";
constexpr const char* kPieceMissedClip = "pieceBloop";
} // namespace

// Can return null, for instance when the list is empty, so each caller checks the result before
// using it.
GameObject* Draggable::firstImage() {
    if (Sprite.empty()) {
        reportMissingElement(*this, "Sprite", 0);
        return nullptr;
    }
    return elementOf(*this, Sprite, 0, "Sprite");
}

void Draggable::started() {
    // Overrides whatever the registered field held. pos1 is likewise replaced, but only if the
    // first image has a RectTransform; otherwise its earlier value serves as home.
    rightplace = false;
    if (GameObject* image = firstImage())
        if (auto* rect = image->getComponent<RectTransform>()) pos1 = glm::vec3(rect->anchoredPosition, 0.0f);
}

void Draggable::placeAt(GameObject& image, glm::vec2 screen) {
    auto* rect = image.getComponent<RectTransform>();
    if (!rect) return runtime().log().write("Draggable: no RectTransform on " + image.path());
    // The pointer event is in screen coordinates while the rect wants a position relative to its
    // anchors, hence the two conversions.
    rect->setAnchoredPosition(UiLayout::anchoredPositionAt(*rect, UiLayout::screenToCanvas(screen)));
}

void Draggable::setHitTest(GameObject& image, bool on) {
    if (auto* img = image.getComponent<Image>()) img->raycastTarget = on;
}

void Draggable::dragStarted(const PointerEvent& e) {
    dragend = false;
    playPuzzleSound(*this, kPieceTakenClip, silentReported_);
    GameObject* image = firstImage();
    if (!image) return;
    // No grab offset is kept, so the image jumps to the pointer as soon as the drag starts.
    placeAt(*image, e.position);
    setHitTest(*image, false);
}

void Draggable::dragged(const PointerEvent& e) {
    event_true = true;
    dragend = false;
    lastpos = glm::vec3(e.position, 0.0f);
    if (GameObject* image = firstImage()) placeAt(*image, e.position);
}

void Draggable::dragEnded(const PointerEvent&) {
    event_true = false;
    dragend = true;
    if (rightplace) return;
    // Started before the image is looked up, so the sound does not depend on there being an image
    // to send home.
    startRoutine(soundMissed());
    GameObject* image = firstImage();
    if (!image) return;
    auto* rect = image->getComponent<RectTransform>();
    if (!rect) return runtime().log().write("Draggable: no RectTransform on " + image->path());
    Ref<GameObject> home(image);
    // The slide takes 0.5 s from any distance. The image may be destroyed in that time, which is
    // why the callback holds a Ref and looks it up again.
    runtime().tweens().anchorMove(*rect, glm::vec2(pos1), kHomeSeconds).ease(Ease::Linear).onComplete([home] {
        if (GameObject* img = home.get())
            if (auto* i = img->getComponent<Image>()) i->raycastTarget = true;
    });
}

// The zone under the finger hears of the drop after the piece does; a zone that takes the piece hides it,
// which ends this wait, so only a piece that goes home sounds.
Routine Draggable::soundMissed() {
    co_await nextFrame();
    playPuzzleSound(*this, kPieceMissedClip, silentReported_);
}

// Home is this piece's pos1 whichever object is passed in, and the zero duration makes the move
// immediate.
void Draggable::returntoposition(GameObject* obj) {
    if (!obj) return reportUnset(*this, "returntoposition argument");
    if (auto* rect = obj->getComponent<RectTransform>())
        runtime().tweens().anchorMove(*rect, glm::vec2(pos1), 0.0f).ease(Ease::Linear);
}

void Draggable::destroy(GameObject* gb) {
    if (gb) runtime().destroy(*gb);
}

// These three have empty bodies but are registered below, so scene data can still name them.
void Draggable::RemovingExtraSprites(GameObject*) {}
void Draggable::scaledown(GameObject*) {}
void Draggable::Bake() {}

DIG_REGISTER_TYPE(Draggable, t) {
    t.field("speed", &Draggable::speed);
    t.field("Sprite", &Draggable::Sprite);
    t.field("pos1", &Draggable::pos1);
    t.field("lastpos", &Draggable::lastpos);
    t.field("event_true", &Draggable::event_true);
    t.field("dragend", &Draggable::dragend);
    t.field("rightplace", &Draggable::rightplace);
    t.method("returntoposition", &Draggable::returntoposition);
    t.method("destroy", &Draggable::destroy);
    t.method("RemovingExtraSprites", &Draggable::RemovingExtraSprites);
    t.method("scaledown", &Draggable::scaledown);
    t.method("Bake", &Draggable::Bake);
}

} // namespace dig
