// libFuzzer target: any bytes given as a prefab file, instanced from a scene (with overrides) and from code,
// either load or fail with LoadError; they never crash, hang or leak.
#include "fuzz/FuzzProbe.h"

#include <cstdint>
#include <string>

#include "fuzz/FuzzAssets.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeAssets("prefab");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeAsset("prefabs/fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    dig::RuntimeConfig config;
    config.assetsDir = fuzz::assets();
    dig::Runtime runtime(config);
    try {
        const auto scene =
            dig::parseSceneText(R"({"objects": [{"name": "Top", "components": [{"type": "FuzzProbe"}]},
            {"prefab": "prefabs/fuzz.json", "name": "Placed", "position": [1, 2, 3],
             "overrides": [{"path": "", "active": true}, {"path": "Lid", "active": true}]}]})",
                                "scene.json");
        dig::buildScene(*scene, runtime.activeScene());
    } catch (const dig::LoadError&) {
    }
    try {
        dig::instantiatePrefab(runtime, "prefabs/fuzz.json", {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f},
                               nullptr);
    } catch (const dig::LoadError&) {
    }
    runtime.frame(1.0f / 60.0f);
    (void)dig::dumpState(runtime).dump();
    return 0;
}
