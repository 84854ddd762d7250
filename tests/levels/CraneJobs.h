#pragma once
// The tower crane levels as a child plays them: turn the jib and run the trolley over the shown pallet,
// lower the hook onto it, press the green button that comes up, and wait for the next pallet.
#include <string>

#include "levels/LevelBot.h"

namespace dig::test {

/// Works the tower crane of `site` ("Levels/Level12/Site/") through the sets named `first`..`last`
/// ("Set1".."Set3"); true when every set's button was pressed.
bool buildWithTheCrane(LevelBot& bot, const std::string& site, int first, int last, double secondsPerSet);

} // namespace dig::test
