// libFuzzer target: any bytes given as a scene file either load or fail with LoadError; they never crash,
// hang or leak. Built by tests/fuzz/CMakeLists.txt (clang) or tests/fuzz/run.sh (beside a g++ build).
#include "platform/core/Component.h" // defines Component before GameObject.h needs it

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

namespace dig {

enum class FuzzMode { Idle, Busy };

// One field of every kind the loader reads, and methods that event lists can reach.
class FuzzProbe : public Component {
public:
    int number = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string text;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    FuzzMode mode = FuzzMode::Idle;
    Ref<GameObject> target;
    Ref<FuzzProbe> peer;
    std::vector<Ref<GameObject>> items;
    std::vector<int> numbers;
    EventList onStart;

    void started() override { onStart.invoke(runtime().log()); }
    void poke(int n) { number += n; }
    void toggle() { object().setActive(!object().activeSelf()); }
    void aim(GameObject* o) { target = o; }
    void fire() { onStart.invoke(runtime().log()); }
};

DIG_REGISTER_TYPE(FuzzProbe, t) {
    t.field("number", &FuzzProbe::number);
    t.field("speed", &FuzzProbe::speed);
    t.field("flag", &FuzzProbe::flag);
    t.field("text", &FuzzProbe::text);
    t.field("size", &FuzzProbe::size);
    t.field("offset", &FuzzProbe::offset);
    t.field("colour", &FuzzProbe::colour);
    t.field("turn", &FuzzProbe::turn);
    t.field("mode", &FuzzProbe::mode);
    t.field("target", &FuzzProbe::target);
    t.field("peer", &FuzzProbe::peer);
    t.field("items", &FuzzProbe::items);
    t.field("numbers", &FuzzProbe::numbers);
    t.field("onStart", &FuzzProbe::onStart);
    t.method("poke", &FuzzProbe::poke);
    t.method("toggle", &FuzzProbe::toggle);
    t.method("aim", &FuzzProbe::aim);
    t.method("fire", &FuzzProbe::fire);
}

} // namespace dig

namespace {

std::filesystem::path assets;

void write(const std::string& relative, const std::string& text) {
    const auto path = assets / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    assets = std::filesystem::temp_directory_path() / ("digsite-fuzz-" + std::to_string(::getpid()));
    write("prefabs/box.json", R"({"root": {"name": "Box", "components": [{"type": "FuzzProbe", "target": "Lid",
        "items": ["", "/Top"]}], "children": [{"name": "Lid", "active": false}]}})");
    write("prefabs/nest.json", R"({"root": {"name": "Nest", "children": [{"prefab": "prefabs/box.json",
        "overrides": [{"path": "Lid", "active": true}]}]}})");
    write("prefabs/loop.json", R"({"root": {"name": "Loop", "children": [{"prefab": "prefabs/loop.json"}]}})");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dig::RuntimeConfig config;
    config.assetsDir = assets;
    dig::Runtime runtime(config);
    try {
        const auto file = dig::parseSceneText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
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
