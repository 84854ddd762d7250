#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level10/Site/";
const std::string kExcavator = kSite + "Excavator";
const std::string kBucket = kExcavator + "/Body/BoomMount/Boom/Arm/WaterBucket";
const std::string kButtons = kSite + "UI/PlaceButtons/";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";
const glm::vec2 kPool{5.0f, 5.2f};
const glm::vec2 kPond{0.35f, 9.7f};

struct LevelTenRun {
    bool dozerParked = false, setsOneAfterAnother = false, moreLevelsShown = false, complete = false;
    bool bonusCards = false, elevenOpens = false;
    int dumps = 0;
    std::string percents;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.z};
}

// Where the bucket hangs, seen from the swing's centre: bearing (radians) and reach.
float bearing(glm::vec2 v) {
    return std::atan2(v.x, v.y);
}

struct Aim {
    float bearing, reach;
};

Aim aimOf(const LevelBot& bot, glm::vec2 at) {
    const glm::vec2 v = at - flat(bot.position(kExcavator + "/Body"));
    return {bearing(v), glm::length(v)};
}

Aim bucketAim(const LevelBot& bot) {
    return aimOf(bot, flat(bot.position(kBucket + "/WaterTrigger")));
}

float angleBetween(float a, float b) {
    return std::remainder(a - b, 2.0f * static_cast<float>(M_PI));
}

// Swings until the bucket hangs over `to`.
void swingOver(LevelBot& bot, glm::vec2 to) {
    const float target = aimOf(bot, to).bearing;
    const float direction = angleBetween(target, bucketAim(bot).bearing) > 0.0f ? 1.0f : -1.0f;
    bot.axis("execBody", direction);
    bot.runUntil([&] { return angleBetween(target, bucketAim(bot).bearing) * direction < 0.02f; }, 6.0);
    bot.axis("execBody", 0);
}

float bucketHeight(const LevelBot& bot) {
    return bot.position(kBucket + "/WaterTrigger").y;
}

// Works `joint` up until the bucket is above `height` or stops rising; returns how long it took.
double raiseWith(LevelBot& bot, const std::string& joint, float height) {
    const double from = bot.now();
    float last = bucketHeight(bot);
    int still = 0;
    bot.axis(joint, 1);
    bot.runUntil(
        [&] {
            const float h = bucketHeight(bot);
            still = h > last + 0.001f ? 0 : still + 1;
            last = h;
            return h > height || still > 10;
        },
        4.0);
    bot.axis(joint, 0);
    return bot.now() - from;
}

// One bucket of water from the pond into the pool: down into the pond and curl in, lift with the boom and
// the arm, swing over the pool and tip; then the arm back out for the next one.
bool carryOneBucket(LevelBot& bot) {
    swingOver(bot, kPond);
    bot.axis("execLBow", -1);
    bot.axis("execHand", -1);
    const bool scooped = bot.runUntil([&] { return bot.shown(kBucket + "/WaterInBucket"); }, 4.0);
    bot.axis("execHand", 0);
    bot.axis("execLBow", 0);
    if (!scooped) return false;
    raiseWith(bot, "execLBow", 2.7f);
    const double armIn = raiseWith(bot, "execArm", 2.7f);
    swingOver(bot, kPool);
    bot.axis("execHand", 1);
    const bool dumped = bot.runUntil([&] { return !bot.shown(kBucket + "/WaterInBucket"); }, 2.0);
    bot.axis("execHand", 0);
    bot.axis("execArm", -1);
    bot.wait(armIn);
    bot.axis("execArm", 0);
    return dumped;
}

LevelTenRun playLevelTen() {
    LevelTenRun r;
    LevelBot bot(10);
    if (!bot.openFromLevelSelection()) return r;
    const glm::vec3 dozer = bot.position(kSite + "Bulldozer");
    r.dozerParked = std::abs(dozer.x + 8.0f) < 0.2f && std::abs(dozer.z - 4.0f) < 0.2f &&
                    bot.shown(kSite + "DozerParking/Sign");
    // The three sets for the pool, one after the other: each button comes once the set before is in place.
    r.setsOneAfterAnother = bot.shown(kButtons + "Place0") && !bot.shown(kButtons + "Place1");
    for (int set = 0; set < 3; ++set) {
        const std::string button = kButtons + "Place" + std::to_string(set);
        r.setsOneAfterAnother = r.setsOneAfterAnother && bot.runUntil([&] { return bot.shown(button); }, 8.0);
        bot.tap(button);
        bot.wait(0.5);
    }
    bot.wait(3.0);
    // Up to the pond, then four buckets into the pool.
    bot.driveUntil(kExcavator, {0.0f, 9.0f}, [&] { return bot.position(kBucket + "/WaterTrigger").z > 7.6f; }, 6.0);
    std::string last;
    for (int bucket = 0; bucket < 6 && !bot.logged("levelcomplete"); ++bucket) {
        if (carryOneBucket(bot)) ++r.dumps;
        const std::string p = bot.text(kPercent);
        if (p != last) r.percents += (r.percents.empty() ? "" : " ") + p;
        last = p;
    }
    r.complete = bot.completed(10.0);
    r.moreLevelsShown = bot.shown("Canvas/LevelComplete/Card/MoreLevels") &&
                        !bot.shown("Canvas/LevelComplete/Card/NextButton");
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    r.trace = bot.trace({"Site/Excavator", "Slab0", "Chair1"});
    // From this panel a child goes on into the bonus levels: the golden button, then a bonus card.
    bot.wait(0.5);
    bot.tap("Canvas/LevelComplete/Card/MoreLevels");
    bot.wait(0.5);
    const std::string cards = "Canvas/MoreLevelsPanel/Card/Level";
    r.bonusCards = bot.shown(cards + "11") && bot.shown(cards + "12") && bot.shown(cards + "13");
    bot.tap(cards + "11");
    SceneManager& scenes = bot.runtime().runtime().scenes();
    r.elevenOpens = bot.runUntil([&] { return scenes.activeName() != "Gameplay"; }, 5.0) &&
                    bot.runUntil([&] { return scenes.activeName() == "Gameplay"; }, 20.0) &&
                    bot.seenThroughFade("Canvas/MissionPanel/Card/CloseButton") && bot.logged("level 11");
    bot.writeScriptIfAsked();
    return r;
}

TEST(Level10, TheExcavatorFillsThePoolWithWater) {
    const LevelTenRun r = playLevelTen();
    EXPECT_TRUE(r.dozerParked) << "the bulldozer stands at its parking place with its sign";
    EXPECT_TRUE(r.setsOneAfterAnother) << "each set's button comes after the set before is in place";
    EXPECT_EQ(r.dumps, 4) << "four buckets of water";
    EXPECT_EQ(r.percents, "25% 50% 75% 100%") << "each bucket counts a quarter";
    EXPECT_TRUE(r.complete) << "the fourth bucket completes the level once; level 10 stays the highest\n" << r.trace;
    EXPECT_TRUE(r.moreLevelsShown) << "after level 10 the completion panel offers more levels instead of the next";
    EXPECT_TRUE(r.bonusCards) << "the golden button opens the three bonus cards";
    EXPECT_TRUE(r.elevenOpens) << "and card 11 starts level 11";
    std::printf("level 10: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level10, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelTen().trace, playLevelTen().trace);
}

} // namespace
} // namespace dig::test
