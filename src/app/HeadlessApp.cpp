#include "app/HeadlessApp.h"

#include <cstdio>
#include <vector>

#include "app/InputScript.h"
#include "app/RunSetup.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

namespace dig {

namespace {
// A replay without --run-for plays its frames to the end.
constexpr double kLongestReplay = 1e12;
} // namespace

int runHeadless(const CommandLine& cmd) {
    try {
        Runtime rt(runtimeConfigFor(cmd, true));
        if (!applyRunOptions(rt, cmd)) return 2;
        startRecording(rt, cmd);
        if (const int status = startFirstScene(rt, cmd); status != 0) return status;
        // A recording replays with the frame times it was played with, to its end unless --run-for is shorter.
        const std::vector<float> frames = rt.service<InputScript>().frames();
        // Without --run-for a headless run plays 10 s (frames times the frame time), enough for a smoke test.
        const double runFor = cmd.runFor.value_or(frames.empty() ? 10.0 : kLongestReplay);
        for (size_t i = 0; rt.time().unscaledTime() + 1e-9 < runFor && !rt.quitRequested(); ++i) {
            if (!frames.empty() && i >= frames.size()) break;
            const float dt = frames.empty() ? cmd.fixedDt : frames[i];
            rt.frame(dt);
            if (!logStillWriting(rt, cmd) || !recordFrame(rt, cmd, dt)) return 2;
        }
        if (!cmd.dumpState.empty()) writeStateDump(rt, cmd.dumpState);
        if (!saveRecording(rt, cmd)) return 2;
        return 0;
    } catch (const LoadError& e) {
        std::fprintf(stderr, "digsite: %s\n", e.what());
        return 2;
    }
}

} // namespace dig
