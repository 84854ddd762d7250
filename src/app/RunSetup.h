#pragma once
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Runtime.h"

namespace dig {

/// The runtime settings a run of the executable starts with.
[[nodiscard]] RuntimeConfig runtimeConfigFor(const CommandLine& cmd, bool headless);
/// Applies --log, --log-times, --input and --ad-placeholders. Returns false, with a message on stderr, when
/// the log file cannot be written; a bad input script throws LoadError.
[[nodiscard]] bool applyRunOptions(Runtime& runtime, const CommandLine& cmd);
/// Reads the build order and switches to the first scene, or to --scene (a scene of the build order, or a
/// scene file such as "test/excavator" for scenes/test/excavator.json). Returns 0, or 2 with a message.
[[nodiscard]] int startFirstScene(Runtime& runtime, const CommandLine& cmd);
/// Adds a scene file outside the build order and returns its build index, or -1 when there is no such
/// file inside the scenes folder.
int addSceneFile(SceneManager& scenes, const std::filesystem::path& assets, const std::string& name);

} // namespace dig
