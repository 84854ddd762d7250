#pragma once
#include "app/CommandLine.h"

namespace dig {

/// Runs the game without a window: same code, fixed frame time, input from a script.
/// Returns the process exit status (0, or 2 for bad data).
int runHeadless(const CommandLine& cmd);

} // namespace dig
