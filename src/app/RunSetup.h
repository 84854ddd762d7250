#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/CommandLine.h"
#include "platform/core/Runtime.h"

namespace dig {

/// The runtime settings a run of the executable starts with.
[[nodiscard]] RuntimeConfig runtimeConfigFor(const CommandLine& cmd, bool headless);
/// Scenes in this folder are samples: without --data-dir they never touch the player's save.
inline constexpr std::string_view kSampleSceneFolder = "test/";

/// True when --scene names a sample scene: a file under scenes/test/, by path or by build-order name.
[[nodiscard]] bool playsSampleScene(const CommandLine& cmd);
/// Applies --input and --ad-placeholders (the runtime opened --log itself, before its store). Returns false,
/// with a message on stderr, when the log file could not be opened; a bad input script throws LoadError.
[[nodiscard]] bool applyRunOptions(Runtime& runtime, const CommandLine& cmd);
/// False, with a message on stderr, once a line could not be written to the --log file.
[[nodiscard]] bool logStillWriting(Runtime& runtime, const CommandLine& cmd);
/// Reads the build order and switches to the first scene, or to --scene (a scene of the build order, or a
/// scene file such as "test/excavator" for scenes/test/excavator.json). Returns 0, or 2 with a message.
[[nodiscard]] int startFirstScene(Runtime& runtime, const CommandLine& cmd);
/// With --record, starts keeping every input and frame of the run (after applyRunOptions), and the size in
/// screen points of the window it plays in (a headless run: the size the command line or its recording says).
void startRecording(Runtime& runtime, const CommandLine& cmd, glm::ivec2 window);
/// With --record, one frame of `seconds` was stepped; now and then the recording so far is written, so a
/// run that ends badly still leaves it. Returns false, with a message, when the file cannot be written.
[[nodiscard]] bool recordFrame(Runtime& runtime, const CommandLine& cmd, float seconds);
/// With --record, writes the whole recording. Returns false, with a message, when it cannot.
[[nodiscard]] bool saveRecording(Runtime& runtime, const CommandLine& cmd);
/// Adds a scene file outside the build order and returns its build index, or -1 when there is no such
/// file inside the scenes folder.
int addSceneFile(SceneManager& scenes, const std::filesystem::path& assets, const std::string& name);

} // namespace dig
