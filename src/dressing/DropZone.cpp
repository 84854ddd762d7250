/*
 * Decides whether a dropped piece belongs to this zone and, if it does, completes that part of the
 * puzzle; separately it plays a hand hint. droppedOn compares names, shows the finished part,
 * deactivates the piece and the zone, and then tells the scene's ProgressBar. The piece is
 * deactivated during the drop itself, before the one-frame wait in Draggable that precedes its
 * miss sound runs out. The hint is a chain of tweens that share handAnimCount.
 */
#include "dressing/DropZone.h"

#include "dressing/Draggable.h"
#include "dressing/PuzzleSound.h"
#include "flow/GameManager.h"
#include "flow/ProgressBar.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/PointerEvent.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/RectTransform.h"

namespace dig {

namespace {
constexpr float kShakeSeconds = 0.1f;
constexpr float kShakeDegrees = 10.0f;
constexpr float kShakeVibrato = 2.0f;
constexpr int kTaskDone = 100;
constexpr float kHandSweepSeconds = 1.0f;
constexpr float kHandRight = 288.0f;
constexpr float kHandStart = -827.8f;
constexpr int kHandSweeps = 5;
constexpr const char* kPieceFitsClip = "pieceSnap";
} // namespace

void DropZone::droppedOn(const PointerEvent& e) {
    GameObject* dragged = e.dragged;
    Draggable* piece = dragged ? dragged->getComponent<Draggable>() : nullptr;
    if (!piece) return;
    fieldname = dragged->name();
    GameObject* wanted = dragObj.get();
    if (!wanted) return reportUnset(*this, "dragObj");
    // Names are compared, not objects, so pieces with equal names are interchangeable here.
    if (fieldname != wanted->name()) return;
    playPuzzleSound(*this, kPieceFitsClip, silentReported_);
    if (GameObject* part = activeObject.get()) {
        part->setActive(true);
        runtime().tweens().shakeRotation(*part, kShakeSeconds, glm::vec3(kShakeDegrees), kShakeVibrato, true);
    } else {
        // An unset part is reported but does not stop the drop from counting.
        reportUnset(*this, "activeObject");
    }
    dragged->setActive(false);
    object().setActive(false);
    if (auto* bar = runtime().findObjectOfType<ProgressBar>())
        bar->Progress(kTaskDone);
    else
        runtime().log().write("DropZone: the scene has no ProgressBar");
}

// The hand is an interface element: its x is the anchored position's.
void DropZone::AnimateHand() {
    GameObject* h = hand.get();
    if (!h) return reportUnset(*this, "hand");
    auto* rect = h->getComponent<RectTransform>();
    if (!rect) return runtime().log().write("DropZone: no RectTransform on " + h->path());
    Ref<DropZone> self(this);
    Ref<RectTransform> r(rect);
    // Shared by both tweens. It holds a Ref so that a step arriving after the rect is gone writes
    // nothing.
    auto setX = [r](float x) {
        if (RectTransform* rt = r.get()) rt->anchoredPosition.x = x;
    };
    TweenEngine& tweens = runtime().tweens();
    // The first sweep starts wherever the hand stands; later ones start from -827.8, where the
    // second tween puts it.
    tweens.value(rect->anchoredPosition.x, kHandRight, kHandSweepSeconds, setX, h)
        .onComplete([self, setX, r] {
            DropZone* me = self.get();
            RectTransform* rt = r.get();
            if (!me || !rt) return;
            me->runtime()
                .tweens()
                .value(kHandStart, kHandStart, 0.0f, setX, &rt->object())
                .onComplete([self] {
                    DropZone* again = self.get();
                    if (!again) return;
                    // Counted after each sweep: from 0, sweeps one to four give 1 to 4 and go on,
                    // and the fifth gives 5 and hides the hand. A scene value of 3 leaves two
                    // sweeps. The count is not reset, so a later call sweeps once and hides.
                    if (++again->handAnimCount < kHandSweeps)
                        again->AnimateHand();
                    else
                        switchObject(*again, again->hand, false, "hand");
                });
        });
}

void DropZone::Levelcomplete() {
    if (auto* gm = runtime().findObjectOfType<GameManager>())
        gm->LevelComplete();
    else
        runtime().log().write("DropZone: the scene has no GameManager");
}

DIG_REGISTER_TYPE(DropZone, t) {
    t.field("fieldname", &DropZone::fieldname);
    t.field("dragObj", &DropZone::dragObj);
    t.field("sprites", &DropZone::sprites);
    t.field("activeObject", &DropZone::activeObject);
    t.optionalField("hand", &DropZone::hand);
    t.field("handAnimCount", &DropZone::handAnimCount);
    t.method("AnimateHand", &DropZone::AnimateHand);
    t.method("Levelcomplete", &DropZone::Levelcomplete);
}

} // namespace dig
