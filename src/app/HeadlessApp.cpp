#include "app/HeadlessApp.h"

#include <cstdio>

#include "app/RunSetup.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

namespace dig {

int runHeadless(const CommandLine& cmd) {
    try {
        Runtime rt(runtimeConfigFor(cmd, true));
        if (!applyRunOptions(rt, cmd)) return 2;
        if (const int status = startFirstScene(rt, cmd); status != 0) return status;
        // Without --run-for a headless run plays 10 s (frames times the frame time), enough for a smoke test.
        const double runFor = cmd.runFor.value_or(10.0);
        while (rt.time().unscaledTime() + 1e-9 < runFor && !rt.quitRequested()) {
            rt.frame(cmd.fixedDt);
            if (!logStillWriting(rt, cmd)) return 2;
        }
        if (!cmd.dumpState.empty()) writeStateDump(rt, cmd.dumpState);
        return 0;
    } catch (const LoadError& e) {
        std::fprintf(stderr, "digsite: %s\n", e.what());
        return 2;
    }
}

} // namespace dig
