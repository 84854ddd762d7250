/*
 * Lays out a job's machines as a centred row of tinted pictures with arrows between them, and can
 * pop them in one after another. Switching the object on picks either the tutorial's job or a
 * level's, and both ways end in showJob. That splits the job string into names, fills the picture
 * slots, sets the arrows into the gaps and copies the first machine to the leader image. Slots and
 * arrows are reused from call to call, so surplus ones are switched off rather than removed.
 */
#include "flow/JobPicture.h"

#include <algorithm>
#include <array>
#include <utility>

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace dig {

namespace {
// Length of one pop. With a popDelay shorter than this, neighbouring pops overlap.
constexpr float kPopSeconds = 0.35f;

// The machines' paint, as the level cards show them.
constexpr std::array<std::pair<std::string_view, glm::vec4>, 11> kColours = {{
    {"excavator", {0.98f, 0.74f, 0.12f, 1.0f}},
    {"grappleExcavator", {0.98f, 0.74f, 0.12f, 1.0f}},
    {"dumpTruck", {0.2f, 0.5f, 0.95f, 1.0f}},
    {"trailerTruck", {0.2f, 0.62f, 0.4f, 1.0f}},
    {"mobileCrane", {0.88f, 0.28f, 0.24f, 1.0f}},
    {"towerCrane", {0.95f, 0.6f, 0.1f, 1.0f}},
    {"frontLoader", {0.99f, 0.62f, 0.1f, 1.0f}},
    {"bulldozer", {0.93f, 0.82f, 0.18f, 1.0f}},
    {"mixerTruck", {0.95f, 0.48f, 0.15f, 1.0f}},
    {"concretePump", {0.55f, 0.4f, 0.85f, 1.0f}},
    {"palletJack", {0.3f, 0.45f, 0.6f, 1.0f}},
}};
} // namespace

// Splits on spaces only. Leading, trailing and repeated spaces give no empty names, and an empty
// or blank job gives an empty list.
std::vector<std::string> JobPicture::machinesOf(std::string_view job) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < job.size()) {
        const size_t start = job.find_first_not_of(' ', i);
        if (start == std::string_view::npos) break;
        // After the last name find gives npos; min turns that into the end of the string, so the
        // name is cut correctly and the loop stops.
        const size_t end = std::min(job.find(' ', start), job.size());
        out.emplace_back(job.substr(start, end - start));
        i = end;
    }
    return out;
}

// Matches the exact name. A name without an entry gets the excavator's yellow, so a new machine
// still shows, only in a shared colour.
glm::vec4 JobPicture::colourOf(std::string_view machine) {
    for (const auto& [name, colour] : kColours)
        if (name == machine) return colour;
    return {0.98f, 0.74f, 0.12f, 1.0f};
}

// The tutorial counts as played only when its stored value is 1. With tutorialJob empty that value
// is not read at all, and a positive `level` wins over the stored one.
void JobPicture::switchedOn() {
    // The first game goes to the practice yard, whatever level is stored.
    if (!tutorialJob.empty() && readStoredInt(kTutorialKey) != 1) showJob(tutorialJob);
    else show(level > 0 ? level : Preferences::Instance()->Level());
}

// Widened and signed, so level 0 becomes index -1 and fails the range test instead of wrapping.
// With 10 jobs, level 3 shows jobs[2], while level 11 is reported and the empty job hides the row.
void JobPicture::show(int levelNumber) {
    const long long index = static_cast<long long>(levelNumber) - 1;
    if (index >= 0 && index < static_cast<long long>(jobs.size())) {
        showJob(jobs[static_cast<size_t>(index)]);
        return;
    }
    reportMissingElement(*this, "jobs", index);
    showJob({});
}

void JobPicture::showJob(std::string_view job) {
    std::vector<std::string> names = machinesOf(job);
    // Surplus names are dropped before the layout is worked out, so the row is centred on the
    // pictures really shown.
    if (names.size() > machines.size()) {
        reportMissingElement(*this, "machines", static_cast<long long>(machines.size()));
        names.resize(machines.size());
    }
    // Centre of the leftmost picture. At spacing 190 three names give -190, so the pictures sit at
    // -190, 0 and 190; one name gives 0. The size test keeps an empty list from wrapping at size()
    // - 1.
    const float first = -0.5f * spacing * static_cast<float>(names.size() > 0 ? names.size() - 1 : 0);
    TweenEngine& tweens = runtime().tweens();
    for (size_t i = 0; i < machines.size(); ++i) {
        Image* slot = machines[i].get();
        if (!slot) {
            reportMissingElement(*this, "machines", static_cast<long long>(i));
            continue;
        }
        GameObject& o = slot->object();
        const bool used = i < names.size();
        o.setActive(used);
        if (!used) continue;
        slot->sprite = names[i];
        slot->color = colourOf(names[i]);
        if (auto* rect = o.getComponent<RectTransform>())
            rect->anchoredPosition.x = first + spacing * static_cast<float>(i);
        if (popDelay > 0.0f) {
            // A pop left over from an earlier call would fight the new one over the scale, so it
            // is ended first. Scale zero then hides the picture while it waits for its delay.
            tweens.kill(o);
            o.transform().setLocalScale(glm::vec3(0.0f));
            tweens.scale(o, 1.0f, kPopSeconds).delay(popDelay * static_cast<float>(i)).ease(Ease::BackOut);
        }
    }
    for (size_t i = 0; i < arrows.size(); ++i) {
        GameObject* arrow = arrows[i].get();
        if (!arrow) {
            reportMissingElement(*this, "arrows", static_cast<long long>(i));
            continue;
        }
        // One arrow fewer than pictures: three names use arrows 0 and 1. Adding to i, not
        // subtracting from the size, keeps this right for an empty list.
        const bool used = i + 1 < names.size();
        arrow->setActive(used);
        if (!used) continue;
        if (auto* rect = arrow->getComponent<RectTransform>())
            rect->anchoredPosition.x = first + spacing * (static_cast<float>(i) + 0.5f);
        if (popDelay > 0.0f) {
            tweens.kill(*arrow);
            arrow->transform().setLocalScale(glm::vec3(0.0f));
            // The half step starts the arrow between its two pictures: with popDelay 0.3, arrow 0
            // starts at 0.15 s, picture 1 at 0.3 s.
            tweens.scale(*arrow, 1.0f, kPopSeconds).delay(popDelay * (static_cast<float>(i) + 0.5f)).ease(Ease::BackOut);
        }
    }
    // With an empty job the leader keeps the picture it had.
    if (Image* lead = leader.get(); lead && !names.empty()) {
        lead->sprite = names.front();
        lead->color = colourOf(names.front());
    }
}

DIG_REGISTER_TYPE(JobPicture, t) {
    t.field("jobs", &JobPicture::jobs);
    t.field("tutorialJob", &JobPicture::tutorialJob);
    t.field("machines", &JobPicture::machines);
    t.field("arrows", &JobPicture::arrows);
    t.optionalField("leader", &JobPicture::leader);
    t.field("level", &JobPicture::level);
    t.field("spacing", &JobPicture::spacing);
    t.field("popDelay", &JobPicture::popDelay);
}

} // namespace dig
