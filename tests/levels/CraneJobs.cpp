#include "levels/CraneJobs.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace dig::test {

namespace {
constexpr float kPi = 3.14159265f;

// Signed angle in degrees from the heading `f` to `to` in the ground plane, positive to the right.
float turnTo(glm::vec3 f, glm::vec2 to) {
    return std::atan2(f.z * to.x - f.x * to.y, f.x * to.x + f.z * to.y) * 180.0f / kPi;
}

float flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
} // namespace

bool buildWithTheCrane(LevelBot& bot, const std::string& site, int first, int last, double secondsPerSet) {
    // Held by reference: in level 12 the crane moves to another parent (and path) on the way.
    const Ref<GameObject> crane(bot.find(site + "TowerCrane"));
    if (!crane) return false;
    const auto part = [&](const char* path) -> const Transform& { return *crane->transform().find(path); };
    const auto base = [&] { return crane->transform().position(); };
    const std::string ui = site + "UI/TowerCraneControls/";
    for (int set = first; set <= last; ++set) {
        const std::string name = site + "Set" + std::to_string(set);
        const std::string button = site + "UI/Place" + std::to_string(set);
        if (!bot.runUntil([&] { return bot.shown(name); }, secondsPerSet)) return false;
        bot.wait(0.5);
        const glm::vec3 pallet = bot.position(name + "/Pallet");
        // Turn the jib towards the pallet.
        bot.runUntil(
            [&] {
                const glm::vec3 c = base();
                return std::abs(turnTo(part("Slew").forward(), {pallet.x - c.x, pallet.z - c.z})) < 1.0f;
            },
            secondsPerSet,
            [&] {
                const glm::vec3 c = base();
                bot.axis("SCranRotateHor",
                         turnTo(part("Slew").forward(), {pallet.x - c.x, pallet.z - c.z}) > 0 ? 1.0f : -1.0f);
            });
        bot.axis("SCranRotateHor", 0.0f);
        // Run the trolley out or in until it is over the pallet.
        bot.runUntil(
            [&] {
                const glm::vec3 c = base();
                return std::abs(flat(pallet, c) - flat(part("Slew/Trolley").position(), c)) < 0.4f;
            },
            secondsPerSet,
            [&] {
                const glm::vec3 c = base();
                const float more = flat(pallet, c) - flat(part("Slew/Trolley").position(), c);
                bot.axis("SCranRotateVer", more > 0 ? 1.0f : -1.0f);
            });
        bot.axis("SCranRotateVer", 0.0f);
        // Lower the hook onto the pallet until the green button comes.
        bot.hold(ui + "HookDown");
        const bool reached = bot.runUntil([&] { return bot.shown(button); }, secondsPerSet);
        bot.release(ui + "HookDown");
        if (!reached) return false;
        bot.wait(0.5);
        bot.tap(button);
        // Up again while the loads fly.
        bot.holdFor(ui + "HookUp", 1.5);
    }
    return true;
}

} // namespace dig::test
