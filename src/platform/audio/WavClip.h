#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/audio/ClipSynth.h"

namespace dig {

/// Reads a WAV file (any format SDL understands) into mono 16-bit samples at the file's own rate.
/// nullopt, with the reason in `error`, for a file that is missing, damaged or empty.
[[nodiscard]] std::optional<SynthClip> loadWavClip(const std::filesystem::path& file, std::string& error);

} // namespace dig
