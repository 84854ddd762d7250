/*
 * Plays the opening text as a chain of routines: StartAnim() opens the panel, conversation() waits
 * and picks up the story, and TypeText() hands the label to the tween engine. The letters are
 * typed by a tween, so TypeText() itself does not wait for the last one.
 */
#include "flow/firstLevel.h"

#include "flow/GameManager.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Text.h"

namespace dig {

namespace {
constexpr double kStoryAfterSeconds = 2.0;
constexpr float kClearSeconds = 0.1f;
constexpr int kTypingId = 1;
} // namespace

void firstLevel::started() {
    if (start) StartAnim();
}

void firstLevel::StartAnim() {
    complete = true;
    runtime().time().setTimeScale(1.0f);
    switchObject(*this, conversationPenal1, true, "conversationPenal1");
    startRoutine(conversation());
}

Routine firstLevel::conversation() {
    co_await wait(kStoryAfterSeconds);
    // Read after the wait, so a story changed during those two seconds is the one typed.
    story = write;
    startRoutine(TypeText(story, kTypingId, 0.0f, timeofAnim));
}

// The message is taken by value because the routine is suspended and resumed later, when a
// caller's string might be gone.
Routine firstLevel::TypeText(std::string msg, int id, float time, float printtime) {
    co_await wait(time);
    if (id != kTypingId) co_return;
    Text* text = ownerTxt.get();
    if (!text) {
        reportUnset(*this, "ownerTxt");
        co_return;
    }
    TweenEngine& tweens = runtime().tweens();
    // Tweens still running on the label are removed first, so an earlier typing does not write
    // into the new one.
    tweens.kill(*text, false);
    Ref<Text> label(text);
    // The label may be gone by the time the clearing ends, so the callback holds a Ref and tests
    // it instead of keeping the raw pointer.
    tweens.reveal(*text, "", kClearSeconds).ease(Ease::Linear).onComplete([label, msg, printtime, &tweens] {
        if (label) tweens.reveal(*label, msg, printtime).ease(Ease::Linear);
    });
}

DIG_REGISTER_TYPE(firstLevel, t) {
    t.field("conversationPenal1", &firstLevel::conversationPenal1);
    t.field("ownerTxt", &firstLevel::ownerTxt);
    t.field("gm", &firstLevel::gm);
    t.field("write", &firstLevel::write);
    t.field("start", &firstLevel::start);
    t.field("timeofAnim", &firstLevel::timeofAnim, {0, 3600});
    t.field("switchTxt", &firstLevel::switchTxt);
    t.method("StartAnim", &firstLevel::StartAnim);
}

} // namespace dig
