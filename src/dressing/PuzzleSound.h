#pragma once
#include <string>

#include "platform/core/fwd.h"

namespace dig {

/// Plays a sound of the picture puzzle once, through the audio source nearest above `from` (the panel's own,
/// which stays on while pieces and zones come and go). Without one it logs one line, the first time
/// `reported` is false, and the puzzle goes on in silence.
void playPuzzleSound(const Component& from, const std::string& clip, bool& reported);

} // namespace dig
