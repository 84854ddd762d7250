// libFuzzer target: any bytes given as a scene file either load or fail with LoadError; they never crash,
// hang or leak. Built by tests/fuzz/CMakeLists.txt (clang) or tests/fuzz/run.sh (beside a g++ build).
#include "fuzz/FuzzProbe.h"

#include <cstdint>
#include <string_view>

#include "fuzz/FuzzAssets.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeAssets("scene");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dig::RuntimeConfig config;
    config.assetsDir = fuzz::assets();
    dig::Runtime runtime(config);
    try {
        const auto file =
            dig::parseSceneText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
        dig::buildScene(*file, runtime.activeScene());
        // Copies, a frame (started, events) and the dump go through everything the data filled in.
        if (!runtime.activeScene().rootTransforms().empty())
            runtime.instantiate(runtime.activeScene().rootTransforms().front()->object());
        runtime.frame(1.0f / 60.0f);
        (void)dig::dumpState(runtime).dump();
    } catch (const dig::LoadError&) {
    }
    return 0;
}
