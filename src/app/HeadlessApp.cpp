/*
 * Plays a whole run in one loop without a window, from building the runtime to writing the state
 * dump and the recording, and reports bad data as exit status 2.
 */
#include "app/HeadlessApp.h"

#include <cstdio>

#include "app/FrameClock.h"
#include "app/InputScript.h"
#include "app/RunSetup.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

namespace dig {

int runHeadless(const CommandLine& cmd) {
    try {
        Runtime rt(runtimeConfigFor(cmd, true));
        if (!applyRunOptions(rt, cmd)) return 2;
        startRecording(rt, cmd, {cmd.windowWidth, cmd.windowHeight});
        if (const int status = startFirstScene(rt, cmd); status != 0) return status;
        // A recording replays with the frame times it was played with.
        FrameClock clock(cmd, true);
        clock.replay(rt.service<InputScript>().frames());
        while (!clock.played(rt) && !rt.quitRequested()) {
            // The clock is fixed in a headless run, so the wall time passed in is not used.
            const float dt = clock.next(0.0);
            rt.frame(dt);
            if (!logStillWriting(rt, cmd) || !recordFrame(rt, cmd, dt)) return 2;
        }
        // Reached only when no log or recording failure has ended the loop early.
        if (!cmd.dumpState.empty()) writeStateDump(rt, cmd.dumpState);
        if (!saveRecording(rt, cmd)) return 2;
        return 0;
    } catch (const LoadError& e) {
        std::fprintf(stderr, "digsite: %s\n", e.what());
        return 2;
    }
}

} // namespace dig
