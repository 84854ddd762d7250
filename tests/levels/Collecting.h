#pragma once
// Level 11's free play as a child plays it: drive the front loader from box to box until the level is done.
#include "levels/LevelBot.h"

namespace dig::test {

/// Drives the loader of level 11 into the nearest box again and again until "levelcomplete" is logged or
/// `seconds` pass; returns how many boxes went.
int collectBoxes(LevelBot& bot, double seconds);

} // namespace dig::test
