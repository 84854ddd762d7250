/*
 * Gives a test a runtime with a temporary folder of its own, created in the constructor and
 * deleted in the destructor. Unless the config names an assets folder, that temporary folder
 * serves as one, so files a test writes there lie under the runtime's assets path.
 */
#include "support/TestRuntime.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "platform/data/SceneLoader.h"

namespace dig::test {

namespace {
// The process id separates test programs running side by side, and the atomic counter separates
// runtimes within one program.
std::filesystem::path makeFolder() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("digsite-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}
} // namespace

RuntimeConfig TestRuntime::defaults() {
    RuntimeConfig c;
    c.captureLog = true;
    return c;
}

RuntimeConfig TestRuntime::shippedAssets() {
    RuntimeConfig c = defaults();
    c.assetsDir = DIGSITE_SOURCE_ASSETS;
    return c;
}

TestRuntime::TestRuntime(RuntimeConfig config) : folder_(makeFolder()) {
    if (config.assetsDir.empty()) config.assetsDir = folder_;
    runtime_ = std::make_unique<Runtime>(std::move(config));
}

TestRuntime::~TestRuntime() {
    // The runtime is destroyed while its folder still exists. The error_code overload keeps a
    // failed delete from throwing out of the destructor.
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

GameObject& TestRuntime::make(const std::string& name, GameObject* parent) {
    return scene().createObject(name, parent);
}

std::filesystem::path TestRuntime::writeFile(const std::string& relative, const std::string& text) {
    const auto path = folder_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
}

// Each call overwrites the same file and replaces the active scene.
Scene& TestRuntime::loadJson(const std::string& json) {
    const auto path = writeFile("scenes/inline.json", json);
    auto file = readSceneFile(path);
    Scene& s = runtime_->replaceActiveScene("Inline", 0);
    buildScene(*file, s);
    return s;
}

} // namespace dig::test
