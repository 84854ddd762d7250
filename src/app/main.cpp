#include "app/CommandLine.h"
#include "app/HeadlessApp.h"
#include "app/RunSetup.h"
#include "app/WindowApp.h"
#include "platform/core/Log.h"
#include "platform/data/SceneChecker.h"

int main(int argc, char** argv) {
    dig::CommandLine cmd;
    if (auto code = dig::parseCommandLine(argc, argv, cmd)) return *code;
#ifdef __EMSCRIPTEN__
    // The page's data file holds the assets; the saved progress lives in the browser's storage at /data.
    cmd.assets = "/assets";
    cmd.dataDir = "/data";
#endif
    if (cmd.assets.empty()) cmd.assets = dig::defaultAssetsDir(argv[0]);
    // A sample scene without --data-dir keeps its store in memory: trying it never changes the player's save.
    if (cmd.dataDir.empty() && !dig::playsSampleScene(cmd)) cmd.dataDir = dig::defaultDataDir();

    if (cmd.check) {
        dig::Log log;
        log.toStdout(true);
        return dig::checkAssets(cmd.assets, log);
    }
    if (cmd.headless) return dig::runHeadless(cmd);
    return dig::runWindow(cmd);
}
