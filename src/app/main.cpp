#include "app/CommandLine.h"
#include "app/HeadlessApp.h"
#include "app/WindowApp.h"
#include "platform/core/Log.h"
#include "platform/data/SceneChecker.h"

int main(int argc, char** argv) {
    dig::CommandLine cmd;
    if (auto code = dig::parseCommandLine(argc, argv, cmd)) return *code;
    if (cmd.assets.empty()) cmd.assets = dig::defaultAssetsDir(argv[0]);
    if (cmd.dataDir.empty()) cmd.dataDir = dig::defaultDataDir();

    if (cmd.check) {
        dig::Log log;
        log.toStdout(true);
        return dig::checkAssets(cmd.assets, log);
    }
    if (cmd.headless) return dig::runHeadless(cmd);
    return dig::runWindow(cmd);
}
