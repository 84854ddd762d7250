#pragma once
// Knocking a breakable structure down as a child does it with a crane: drive into it where most of it still
// stands, watch the bricks fall, back off and go again until the level completes.
#include <string>
#include <vector>

#include "levels/LevelBot.h"

namespace dig::test {

struct RamPlan {
    std::string machine;      ///< the driven machine
    std::string structure;    ///< the structure's root object
    float frontZ = 0.0f;      ///< the structure's side that the machine drives at (z, the machine heads +z)
    std::vector<float> aims;  ///< x positions to choose from, in order of preference when standing alike
    float backOffZ = 4.0f;    ///< the machine backs up until its z is below this between hits
    int maxHits = 8;
};

struct RamResult {
    int hits = 0;
    std::vector<std::string> percents; ///< the progress shown after each hit
};

/// Hits the structure again and again (at most `maxHits`) until "levelcomplete": each time at the aim with
/// the most attached chunks above the ground course within the machine's width.
RamResult ramWhereItStands(LevelBot& bot, const RamPlan& plan);

/// The progress text after each hit, joined: "20% 45% 70% 100%".
std::string joined(const std::vector<std::string>& percents);

} // namespace dig::test
