// libFuzzer target: any bytes given as an input script either load or fail with LoadError, and a script
// that loads plays into a small scene (buttons, event lists, calls by name, the store) without a crash.
#include "fuzz/FuzzProbe.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/InputScript.h"
#include "fuzz/FuzzAssets.h"
#include "platform/data/JsonText.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeAssets("input");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dig::RuntimeConfig config;
    config.assetsDir = fuzz::assets();
    dig::Runtime runtime(config);
    auto& script = runtime.service<dig::InputScript>();
    try {
        script.loadJson(
            dig::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json"),
            "fuzz.json");
    } catch (const dig::LoadError&) {
        return 0;
    }
    script.applyStartEvents();
    const auto scene = dig::parseSceneText(R"({"objects": [
        {"name": "Top", "components": [{"type": "FuzzProbe", "onStart": [
            {"object": "Top", "component": "FuzzProbe", "method": "poke", "arg": 1}]}]},
        {"name": "B", "children": [{"prefab": "prefabs/nest.json"}]}]})",
                                           "scene.json");
    dig::buildScene(*scene, runtime.activeScene()); // a LoadError here is the target's own fault: it crashes
    // Three seconds of play: scripts reach past it, but every kind of event comes early in the corpus.
    runtime.advanceFrames(30, 0.1f);
    (void)dig::dumpState(runtime).dump();
    return 0;
}
