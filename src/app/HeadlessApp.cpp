#include "app/HeadlessApp.h"

#include <cstdio>

#include "app/FrameClock.h"
#include "app/RunSetup.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

namespace dig {

int runHeadless(const CommandLine& cmd) {
    try {
        Runtime rt(runtimeConfigFor(cmd, true));
        if (!applyRunOptions(rt, cmd)) return 2;
        if (const int status = startFirstScene(rt, cmd); status != 0) return status;
        const FrameClock clock(cmd, true);
        while (!clock.played(rt) && !rt.quitRequested()) {
            rt.frame(clock.next(0.0));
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
