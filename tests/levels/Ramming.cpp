#include "levels/Ramming.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "demolition/FracturedChunk.h"
#include "platform/core/GameObject.h"

namespace dig::test {

namespace {
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";
// Half the width of a crane's front, and the height below which its bumper passes over the bricks.
constexpr float kHalfWidth = 1.25f;
constexpr float kAboveGround = 0.8f;
// After the first bricks go the child keeps the throttle down a moment longer.
constexpr double kPushOn = 1.2;

// Attached chunks stay children of their structure; the loose ones have left it.
int standingNear(LevelBot& bot, const std::string& structure, float x) {
    const GameObject* root = bot.find(structure);
    if (!root) return 0;
    int n = 0;
    for (const Transform* child : root->transform().children()) {
        if (!child->object().getComponent<FracturedChunk>()) continue;
        const glm::vec3 p = child->position();
        if (p.y > kAboveGround && std::abs(p.x - x) < kHalfWidth) ++n;
    }
    return n;
}
} // namespace

RamResult ramWhereItStands(LevelBot& bot, const RamPlan& plan) {
    RamResult r;
    while (r.hits < plan.maxHits && !bot.logged("levelcomplete")) {
        float aim = plan.aims.front();
        int most = -1;
        for (float x : plan.aims)
            if (const int n = standingNear(bot, plan.structure, x); n > most) {
                most = n;
                aim = x;
            }
        const std::string before = bot.text(kPercent);
        // Full throttle at the structure, steering for the aim from where the machine backed off to.
        bot.driveUntil(plan.machine, {aim, plan.frontZ + 3.0f},
                       [&] { return bot.text(kPercent) != before || bot.logged("levelcomplete"); }, 10.0,
                       0.1f);
        bot.runUntil([&] { return bot.logged("levelcomplete"); }, kPushOn,
                     [&] { bot.steerTowards(plan.machine, {aim, plan.frontZ + 3.0f}, 1.0f); });
        bot.stopDriving();
        ++r.hits;
        r.percents.push_back(bot.text(kPercent));
        if (std::getenv("DIGSITE_BOT_TRACE")) {
            const glm::vec3 at = bot.position(plan.machine);
            std::printf("hit %d at x %.1f (%d chunks standing there): %s, the machine stopped at %.1f, %.1f\n",
                        r.hits, aim, most, r.percents.back().c_str(), at.x, at.z);
        }
        if (bot.logged("levelcomplete")) break;
        bot.reverseUntil([&] { return bot.position(plan.machine).z < plan.backOffZ; }, 10.0);
    }
    return r;
}

std::string joined(const std::vector<std::string>& percents) {
    std::string out;
    for (const std::string& p : percents)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

} // namespace dig::test
