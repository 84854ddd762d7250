#include "app/HeadlessApp.h"

#include <cstdio>

#include "app/InputScript.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"
#include "platform/services/AdService.h"

namespace dig {

int runHeadless(const CommandLine& cmd) {
    RuntimeConfig config;
    config.assetsDir = cmd.assets;
    config.dataDir = cmd.dataDir;
    config.seed = cmd.seed;
    config.headless = true;
    config.logToStdout = true;
    try {
        Runtime rt(config);
        if (!cmd.log.empty() && !rt.log().toFile(cmd.log.string())) {
            std::fprintf(stderr, "digsite: cannot write the log file %s\n", cmd.log.c_str());
            return 2;
        }
        rt.log().withTimes(cmd.logTimes);
        auto& script = rt.service<InputScript>();
        rt.service<AdService>().placeholders = cmd.adPlaceholders;
        if (!cmd.input.empty()) script.load(cmd.input);

        rt.scenes().loadBuildOrder(cmd.assets);
        int first = 0;
        if (!cmd.scene.empty()) {
            first = rt.scenes().indexOf(cmd.scene);
            if (first < 0) {
                std::fprintf(stderr, "digsite: no scene named %s in the build order\n", cmd.scene.c_str());
                return 2;
            }
        }
        rt.scenes().switchNow(first);
        // Without --run-for a headless run plays 10 s of game time, enough for a smoke test.
        const double runFor = cmd.runFor.value_or(10.0);
        while (rt.time().unscaledTime() + 1e-9 < runFor && !rt.quitRequested()) rt.frame(cmd.fixedDt);
        if (!cmd.dumpState.empty()) writeStateDump(rt, cmd.dumpState);
        return 0;
    } catch (const LoadError& e) {
        std::fprintf(stderr, "digsite: %s\n", e.what());
        return 2;
    }
}

} // namespace dig
