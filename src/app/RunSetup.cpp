#include "app/RunSetup.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "app/InputScript.h"
#include "platform/input/KeyboardMap.h"
#include "platform/data/AssetFile.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/AdService.h"

namespace dig {

RuntimeConfig runtimeConfigFor(const CommandLine& cmd, bool headless) {
    RuntimeConfig config;
    config.assetsDir = cmd.assets;
    config.dataDir = cmd.dataDir;
    config.seed = cmd.seed;
    config.headless = headless;
    config.logToStdout = true;
    config.logFile = cmd.log;
    config.logTimes = cmd.logTimes;
    return config;
}

bool playsSampleScene(const CommandLine& cmd) {
    if (cmd.scene.starts_with(kSampleSceneFolder)) return true;
    if (cmd.scene.empty()) return false;
    try {
        for (const auto& e : SceneManager::readBuildOrder(cmd.assets)) {
            if (e.name != cmd.scene) continue;
            std::error_code ec;
            const auto scenes = std::filesystem::weakly_canonical(cmd.assets / "scenes", ec);
            const auto rel = e.file.lexically_relative(scenes).generic_string();
            return rel.starts_with(kSampleSceneFolder);
        }
    } catch (const LoadError&) {
        // The first scene's start reports a bad build order properly.
    }
    return false;
}

bool applyRunOptions(Runtime& rt, const CommandLine& cmd) {
    if (!rt.logFileOpen()) {
        std::fprintf(stderr, "digsite: cannot write the log file %s\n", cmd.log.c_str());
        return false;
    }
    auto& script = rt.service<InputScript>();
    if (!cmd.input.empty()) script.load(cmd.input);
    // Keys drive the same axes in every kind of run, so a script's key events play headless as in a window.
    rt.service<KeyboardMap>();
    rt.service<AdService>().placeholders = cmd.adPlaceholders;
    return true;
}

bool logStillWriting(Runtime& rt, const CommandLine& cmd) {
    if (!rt.log().fileFailed()) return true;
    std::fprintf(stderr, "digsite: cannot write the log file %s\n", cmd.log.c_str());
    return false;
}

int startFirstScene(Runtime& rt, const CommandLine& cmd) {
    rt.scenes().loadBuildOrder(cmd.assets);
    int first = 0;
    if (!cmd.scene.empty()) {
        first = rt.scenes().indexOf(cmd.scene);
        if (first < 0) first = addSceneFile(rt.scenes(), cmd.assets, cmd.scene);
        if (first < 0) {
            std::fprintf(stderr, "digsite: no scene named %s in the build order or the scenes folder\n",
                         cmd.scene.c_str());
            return 2;
        }
    }
    // Store events at time 0 come before the first scene, so its start-up code reads what they set.
    rt.service<InputScript>().applyStartEvents();
    rt.scenes().switchNow(first);
    return 0;
}

void startRecording(Runtime& rt, const CommandLine& cmd, glm::ivec2 window) {
    if (cmd.record.empty()) return;
    rt.service<InputScript>().startRecording(cmd.seed, window);
}

bool recordFrame(Runtime& rt, const CommandLine& cmd, float seconds) {
    if (cmd.record.empty()) return true;
    auto& script = rt.service<InputScript>();
    script.recordFrame(seconds);
    // Every ten seconds at sixty frames a second.
    constexpr size_t kFramesBetweenWrites = 600;
    if (script.recordedFrameCount() % kFramesBetweenWrites != 0) return true;
    return saveRecording(rt, cmd);
}

bool saveRecording(Runtime& rt, const CommandLine& cmd) {
    if (cmd.record.empty()) return true;
    // Written beside and renamed over, so the file always holds a whole recording.
    const std::filesystem::path part = cmd.record.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << rt.service<InputScript>().recordingScript().dump() << '\n';
        if (!out.flush()) {
            std::fprintf(stderr, "digsite: cannot write the recording %s\n", cmd.record.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, cmd.record, ec);
    if (ec) {
        std::fprintf(stderr, "digsite: cannot write the recording %s\n", cmd.record.c_str());
        return false;
    }
    return true;
}

int addSceneFile(SceneManager& scenes, const std::filesystem::path& assets, const std::string& name) {
    // Only regular files inside the scenes folder, wherever links lead: a name from the command line never
    // reaches elsewhere.
    const AssetFile file = resolveAssetFile(assets / "scenes", name + ".json");
    if (!file) return -1;
    auto entries = scenes.buildOrder();
    entries.push_back({name, file.path});
    scenes.setBuildOrder(std::move(entries));
    return scenes.sceneCount() - 1;
}

} // namespace dig
