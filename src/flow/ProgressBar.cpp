/*
 * Counts finished tasks and animates the bar towards the new share. Progress updates the count and
 * `percentage` at once, then starts a tween on the fill; its update callback rewrites the text
 * from the bar's moving fill and acts once `percentage` has reached completeValue. On level 11
 * that switches the controls off, and on other levels it leads through WaitInComplete to the
 * GameManager.
 */
#include "flow/ProgressBar.h"

#include <cstdio>
#include <string>

#include "flow/GameManager.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dig {

namespace {
constexpr float kFillSeconds = 2.0f;
constexpr float kCompleteDelaySeconds = 2.0f;
constexpr int kControlsOffLevel = 11; // this level switches the controls off instead of completing

// A float as a plain decimal number with up to seven significant digits ("33.33333", "100").
std::string plainNumber(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}
} // namespace

void ProgressBar::started() {
    // The count starts from zero here, so a task reported before this runs is lost.
    percentage = 0.0f;
    currCount = 0;
    if (Text* text = progressCount.get()) text->setText("0%");
    else reportUnset(*this, "progressCount");
    if (Image* image = fillImage.get()) image->setFillAmount(0.0f);
    else reportUnset(*this, "fillImage");
}

void ProgressBar::Progress(int completeValue) {
    // Guards the division below. The field defaults to 0, so it must be set before tasks are
    // reported; a task refused here is not counted.
    if (totalObjects < 1) {
        runtime().log().write("ProgressBar: totalObjects must be at least 1");
        return;
    }
    ++currCount;
    // With three objects, the first task gives 1 / 3 * 100 = 33.33333. The value is not capped, so
    // a fourth report would give about 133.
    percentage = static_cast<float>(currCount) / static_cast<float>(totalObjects) * 100.0f;
    Text* text = progressCount.get();
    // This text has no percent sign and lasts only until the tween's first update replaces it.
    if (text) text->setText(plainNumber(percentage));
    else reportUnset(*this, "progressCount");
    Image* image = fillImage.get();
    // Completion hangs on the tween's callback, so without a fill image the task is counted but
    // nothing further happens.
    if (!image) {
        reportUnset(*this, "fillImage");
        return;
    }
    // The callback outlives this call by up to two seconds, so it holds Refs, which can be tested,
    // instead of raw pointers to objects that may be gone.
    Ref<ProgressBar> self(this);
    Ref<Image> bar(image);
    Ref<Text> label(text);
    runtime().tweens().fill(*image, percentage / 100.0f, kFillSeconds).onUpdate([self, bar, label, completeValue] {
        if (!self || !bar) return;
        // The cast drops the fraction: a fill of 0.337 shows as 33%.
        if (Text* t = label.get()) t->setText(std::to_string(static_cast<int>(bar->fillAmount * 100.0f)) + "%");
        if (self->percentage < static_cast<float>(completeValue)) return;
        if (Preferences::Instance()->Level() == kControlsOffLevel) {
            switchObject(*self, self->allControls, false, "allControls");
            switchObject(*self, self->craneConstrols, false, "craneConstrols");
        } else {
            // The method is found by its registered name, so this string must match the entry in
            // the table below.
            self->callLater("WaitInComplete", kCompleteDelaySeconds);
        }
    });
}

void ProgressBar::WaitInComplete() {
    // The manager is searched for only now, after the delay, so no reference has to be kept or set
    // in the scene.
    if (auto* manager = runtime().findObjectOfType<GameManager>()) manager->LevelComplete();
    else runtime().log().write("ProgressBar: the scene has no GameManager");
}

DIG_REGISTER_TYPE(ProgressBar, t) {
    t.field("progressBar", &ProgressBar::progressBar);
    t.field("allControls", &ProgressBar::allControls);
    t.field("craneConstrols", &ProgressBar::craneConstrols);
    t.field("progressCount", &ProgressBar::progressCount);
    t.field("fillImage", &ProgressBar::fillImage);
    t.field("totalObjects", &ProgressBar::totalObjects);
    t.method("Progress", &ProgressBar::Progress);
    t.method("WaitInComplete", &ProgressBar::WaitInComplete);
}

} // namespace dig
