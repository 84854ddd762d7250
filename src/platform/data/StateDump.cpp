/*
 * Turns the live objects into JSON text that can be compared between runs. writeStateDump asks
 * dumpState for the tree, which visits both scenes and has dumpObject describe each object, with
 * the component fields written by their registered FieldInfo. Rounding happens while the tree is
 * built, so callers of dumpState get the same numbers as the file.
 */
#include "platform/data/StateDump.h"

#include "platform/core/Component.h" // defines Component before GameObject.h needs it

#include <cmath>
#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"

namespace dig {

using json = nlohmann::json;

namespace {

// Five decimals hide float noise that means nothing, and keep the text the same from run to run.
constexpr double roundingScale = 1e5;

double rounded(double x) {
    const double r = std::round(x * roundingScale) / roundingScale;
    return r == 0.0 ? 0.0 : r; // no "-0"
}

// Angles are reported in [0, 360); 359.999999 must not round to 360.
json angles(glm::vec3 a) {
    json out = json::array();
    for (int i = 0; i < 3; ++i) {
        double r = rounded(a[i]);
        if (r >= 360.0) r -= 360.0;
        // Rounded again because the subtraction can bring noise back: 360.1 - 360 gives
        // 0.10000000000002 rather than 0.1.
        out.push_back(rounded(r));
    }
    return out;
}

json vec(glm::vec3 v) { return {v.x, v.y, v.z}; }

// Works in place through nested arrays and objects. Integers and flags keep their type; a float
// 0.1, widened to 0.10000000149, becomes 0.1 again.
void roundNumbers(json& j) {
    if (j.is_number_float()) j = rounded(j.get<double>());
    else if (j.is_structured())
        for (json& x : j) roundNumbers(x);
}

json dumpObject(const GameObject& o) {
    const Transform& t = o.transform();
    json components = json::array();
    for (const auto& c : o.components()) {
        // A removed component can still be in the object's list, but it no longer belongs to the
        // state.
        if (c->removed()) continue;
        json fields = json::object();
        c->typeInfo().forEachField([&](const FieldInfo& f) { fields[f.name] = f.write(*c); });
        components.push_back({{"type", c->typeInfo().name}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
    }
    json out = {{"path", o.path()},
                {"name", o.name()},
                {"tag", o.tag()},
                {"activeSelf", o.activeSelf()},
                {"activeInHierarchy", o.activeInHierarchy()},
                {"static", o.isStatic()},
                {"layer", o.layer()},
                {"localPosition", vec(t.localPosition())},
                {"localScale", vec(t.localScale())},
                {"position", vec(t.position())},
                {"scale", vec(t.lossyScale())},
                {"components", std::move(components)}};
    // Runs once the component fields are in, so their numbers are rounded too. The rotations
    // follow afterwards because angles() has already rounded them.
    roundNumbers(out);
    out["localRotation"] = angles(t.localEulerAngles());
    out["rotation"] = angles(t.eulerAngles());
    return out;
}

json dumpScene(const Scene& scene) {
    json objects = json::array();
    scene.visit(true, [&](const GameObject& o) {
        objects.push_back(dumpObject(o));
        return true;
    });
    return {{"name", scene.name()}, {"buildIndex", scene.buildIndex()}, {"objects", std::move(objects)}};
}

} // namespace

json dumpState(Runtime& runtime) {
    return {{"time", rounded(runtime.time().time())},
            {"frames", runtime.time().frameCount()},
            {"scenes", json::array({dumpScene(runtime.activeScene()), dumpScene(runtime.persistentScene())})}};
}

void writeStateDump(Runtime& runtime, const std::filesystem::path& path) {
    // Names set by code need not be valid UTF-8; replace bad bytes rather than fail at the very end of a run.
    const std::string text = dumpState(runtime).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    // Opened only once the text is complete, so a failure while building it does not truncate an
    // existing file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes the buffered text out before the test below, so a failed write shows in the stream
    // state just as a failed open does.
    out.flush();
    if (!out) throw LoadError(path.string(), "", "a state dump file that can be written");
}

} // namespace dig
