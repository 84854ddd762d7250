/*
 * Turns the machines' counters into the level's progress display. On start the tracker registers
 * itself in a service of the runtime, switches the level's objects and places the vehicle. After
 * that the progress changes only when a caller runs UpdateMe, directly or through
 * updateRegistered: the stored level picks a counter and a step, and show writes the bar and the
 * text. Levels 3, 6 and 8 are the ones that also lead on to completeAfterDelay and the
 * GameManager.
 */
#include "flow/MissionAI.h"

#include <cmath>
#include <string>

#include "flow/GameManager.h"
#include "flow/LooseChunkCount.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dig {

namespace {
// Progress per counted step, by level.
constexpr float kHookStepLevel7 = 0.025f;
// Three counts give 1.05, which show caps to 100%.
constexpr float kHookStepLevel5 = 0.35f;
constexpr float kHookStepLevel9 = 0.33f;
constexpr float kStoneStepLevel4 = 0.5f;
// Four counts make exactly 1.0.
constexpr float kWaterDumpStepLevel10 = 0.25f;
constexpr float kSandDumpStepLevel1 = 0.35f;
// Eleven counts give 0.99, and the twelfth passes 1.0.
constexpr float kCollectStepLevel11 = 0.09f;
constexpr double kCompletionDelaySeconds = 0.1;

// Whole percent, halves to the even neighbour (the default rounding mode, which nothing changes).
int roundedPercent(float v) { return static_cast<int>(std::nearbyint(v * 100.0f)); }
// The registered tracker of one runtime: replaced by the first tracker that starts once the old one is gone.
struct RegisteredTracker : Service {
    explicit RegisteredTracker(Runtime& runtime) : Service(runtime) {}
    Ref<MissionAI> tracker;
};

} // namespace

MissionAI* MissionAI::registered(Runtime& runtime) { return runtime.service<RegisteredTracker>().tracker.get(); }

void MissionAI::started() {
    auto& slot = runtime().service<RegisteredTracker>().tracker;
    // A second tracker that starts while the first still lives leaves the slot alone, yet runs the
    // rest of this method for its own references.
    if (!slot) slot = this;
    for (size_t i = 0; i < levelObjects.size(); ++i)
        switchObject(*this, levelObjects[i], true, "levelObjects[" + std::to_string(i) + "]");
    // This loop runs after the one above, so an object named in both lists ends up switched off.
    for (size_t i = 0; i < offObjects.size(); ++i)
        switchObject(*this, offObjects[i], false, "offObjects[" + std::to_string(i) + "]");
    // Position and rotation are copied together or not at all. With both references unset, only
    // `palyer` is reported.
    GameObject* player = palyer.get();
    GameObject* pose = levelPos.get();
    if (!player) reportUnset(*this, "palyer");
    else if (!pose) reportUnset(*this, "levelPos");
    else {
        player->transform().setPosition(pose->transform().position());
        player->transform().setRotation(pose->transform().rotation());
    }
}

void MissionAI::updateRegistered(Runtime& runtime) {
    if (MissionAI* tracker = registered(runtime)) tracker->UpdateMe();
}

// Finds a counter by its registered name, so the tracker needs no knowledge of the machine
// classes. The value travels as JSON because the field's type is known only at run time. On false,
// `out` is untouched and UpdateMe skips show, so the last progress stays on screen.
bool MissionAI::readCounter(const Ref<GameObject>& source, const char* sourceName, const char* counter,
                            float& out) const {
    const GameObject* o = source.get();
    if (!o) {
        reportUnset(*this, sourceName);
        return false;
    }
    for (const auto& c : o->components()) {
        // A removed component can still be in the list; its counter must not be taken for the live
        // one.
        if (c->removed()) continue;
        const FieldInfo* f = c->typeInfo().field(counter);
        // A field of the right name but another kind does not end the search; the next component
        // is tried.
        if (!f || (f->kind != "int" && f->kind != "float")) continue;
        const nlohmann::json v = f->write(*c);
        out = v.is_number_integer() ? static_cast<float>(v.get<int>()) : v.get<float>();
        return true;
    }
    runtime().log().write("MissionAI: " + std::string(sourceName) + " has no counter " + counter);
    return false;
}

void MissionAI::UpdateMe() {
    // Instance() loads a new record from the store on each call, so a level change saved elsewhere
    // is seen at the next update.
    const int level = Preferences::Instance()->Level();
    float n = 0.0f;
    switch (level) {
    case 3:
    case 6:
    case 8:
        // The chunk count lives in a service of the runtime, not on a scene object, so readCounter
        // is not involved. With damageValue 0.02, for example, 30 loose chunks give 0.6, shown as
        // 60%.
        show(damageValue * static_cast<float>(runtime().service<LooseChunkCount>().count), true);
        return;
    case 7:
        if (readCounter(hk, "hk", "count", n)) show(n * kHookStepLevel7, false);
        return;
    case 5:
        if (readCounter(hk, "hk", "count", n)) show(n * kHookStepLevel5, false);
        return;
    case 9:
        if (readCounter(hk, "hk", "count", n)) show(n * kHookStepLevel9, false);
        return;
    case 4:
        if (readCounter(fl, "fl", "count", n)) show(n * kStoneStepLevel4, false);
        return;
    case 10:
        if (readCounter(ec, "ec", "count", n)) show(n * kWaterDumpStepLevel10, false);
        return;
    case 1:
        if (readCounter(ec, "ec", "count", n)) show(n * kSandDumpStepLevel1, false);
        return;
    case 11:
        // Level 11 reads `count1`, while level 4 reads `count` from the same object.
        if (readCounter(fl, "fl", "count1", n)) show(n * kCollectStepLevel11, false);
        return;
    default: return; // the other levels show no progress here
    }
}

void MissionAI::show(float v, bool completes) {
    value = v;
    // The bar receives v before the cap below; only `value` and the text are held to 1.0.
    if (Image* bar = fill.get()) bar->setFillAmount(v);
    else reportUnset(*this, "fill");
    if (value > 1.0f) value = 1.0f;
    // Halves go to the even neighbour: five counts in level 7 give 0.125, or 12.5, and the text
    // reads 12%.
    if (Text* text = pe.get()) text->setText(std::to_string(roundedPercent(value)) + "%");
    else reportUnset(*this, "pe");
    // `complete` latches before the routine starts, so further updates with a full bar do not ask
    // again. It is therefore already true during the delay, before the manager has been called.
    if (completes && value >= 1.0f && !complete) {
        complete = true;
        startRoutine(completeAfterDelay());
    }
}

Routine MissionAI::completeAfterDelay() {
    co_await wait(kCompletionDelaySeconds);
    // The manager is looked up after the wait, because it may have gone away in the meantime.
    if (GameManager* manager = gm.get()) manager->LevelComplete();
    else reportUnset(*this, "gm");
}

// readCounter depends on tables like this one in the machines' types: it finds a counter by the
// registered string, not by the C++ member name.
DIG_REGISTER_TYPE(MissionAI, t) {
    t.field("fill", &MissionAI::fill);
    t.field("pe", &MissionAI::pe);
    t.field("palyer", &MissionAI::palyer);
    t.field("levelPos", &MissionAI::levelPos);
    t.field("gm", &MissionAI::gm);
    t.field("ec", &MissionAI::ec);
    t.field("hk", &MissionAI::hk);
    t.field("fl", &MissionAI::fl);
    t.field("damageValue", &MissionAI::damageValue);
    t.field("levelObjects", &MissionAI::levelObjects);
    t.field("offObjects", &MissionAI::offObjects);
    t.field("atAnimEnd", &MissionAI::atAnimEnd);
    t.method("UpdateMe", &MissionAI::UpdateMe);
}

} // namespace dig
