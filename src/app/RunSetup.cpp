#include "app/RunSetup.h"

#include <cstdio>

#include "app/InputScript.h"
#include "platform/services/AdService.h"

namespace dig {

RuntimeConfig runtimeConfigFor(const CommandLine& cmd, bool headless) {
    RuntimeConfig config;
    config.assetsDir = cmd.assets;
    config.dataDir = cmd.dataDir;
    config.seed = cmd.seed;
    config.headless = headless;
    config.logToStdout = true;
    return config;
}

bool applyRunOptions(Runtime& rt, const CommandLine& cmd) {
    if (!cmd.log.empty() && !rt.log().toFile(cmd.log.string())) {
        std::fprintf(stderr, "digsite: cannot write the log file %s\n", cmd.log.c_str());
        return false;
    }
    rt.log().withTimes(cmd.logTimes);
    auto& script = rt.service<InputScript>();
    if (!cmd.input.empty()) script.load(cmd.input);
    rt.service<AdService>().placeholders = cmd.adPlaceholders;
    return true;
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
    rt.scenes().switchNow(first);
    return 0;
}

int addSceneFile(SceneManager& scenes, const std::filesystem::path& assets, const std::string& name) {
    // Only files inside the scenes folder: a name from the command line never reaches elsewhere.
    const std::filesystem::path rel = std::filesystem::path(name + ".json").lexically_normal();
    if (rel.is_absolute() || rel.string().starts_with("..")) return -1;
    const std::filesystem::path file = assets / "scenes" / rel;
    if (!std::filesystem::exists(file)) return -1;
    auto entries = scenes.buildOrder();
    entries.push_back({name, file});
    scenes.setBuildOrder(std::move(entries));
    return scenes.sceneCount() - 1;
}

} // namespace dig
