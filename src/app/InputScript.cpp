#include "app/InputScript.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/data/JsonText.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/PointerInput.h"
#include "platform/store/KeyValueStore.h"

namespace dig {

namespace {
// Event times this close count as the same moment (game time is summed from float frame times).
constexpr double kSameTime = 1e-9;
// Times past the longest run anyone can ask for are refused like negative ones.
constexpr double kLatestTime = 1e9;

constexpr std::array<const char*, 8> kActions = {"axis",    "press", "hold", "release",
                                                 "pointer", "key",   "call", "store"};

// The keys an event of each action may hold.
std::vector<std::string_view> keysOf(const std::string& action) {
    if (action == "axis") return {"at", "axis", "value"};
    if (action == "hold") return {"at", "hold", "for"};
    if (action == "pointer") return {"at", "pointer", "x", "y", "id"};
    if (action == "key") return {"at", "key", "name"};
    return {"at", action};
}

void onlyKeys(const nlohmann::json& object, const std::string& at,
              const std::vector<std::string_view>& allowed, const std::string& fileName) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string list;
        for (std::string_view k : allowed)
            list += (list.empty() ? "" : ", ") + std::string(k);
        throw LoadError(fileName, at + "/" + escapePointerSegment(key), "one of the keys " + list);
    }
}

bool isNumberIn(const nlohmann::json& j, double lo, double hi) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && v >= lo && v <= hi;
}

// An integer that fits an int: JSON holds 64-bit ones, which get<int>() would silently cut.
bool isInt(const nlohmann::json& j) {
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

Value valueOf(const nlohmann::json& j, Runtime& rt) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("object") && j["object"].is_string())
        return Ref<GameObject>(rt.activeScene().findPath(j["object"].get<std::string>()));
    return std::monostate{};
}
} // namespace

void InputScript::load(const std::filesystem::path& file) {
    // Checked before opening: opening a pipe would wait for a writer forever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw LoadError(file.string(), "", "a readable input script");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string(), "", "a readable input script");
    std::ostringstream text;
    text << in.rdbuf();
    // The scene loader's reader: line and column for bad JSON, repeated keys refused.
    loadJson(parseJsonText(text.str(), file.string()), file.string());
}

void InputScript::loadJson(const nlohmann::json& j, const std::string& fileName) {
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
        throw LoadError(fileName, "", "an object with an \"events\" array");
    onlyKeys(j, "", {"events"}, fileName);
    const auto& list = j["events"];
    std::vector<Event> events;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        const std::string at = "/events/" + std::to_string(i);
        auto need = [&](bool ok, const std::string& key, const std::string& what) {
            if (!ok) throw LoadError(fileName, at + (key.empty() ? "" : "/" + key), what);
        };
        need(e.is_object(), "", "an event object");
        need(e.contains("at") && isNumberIn(e["at"], 0.0, kLatestTime), "at",
             "a time in seconds (a number from 0 to 1e9)");
        Event ev;
        ev.at = e["at"].get<double>();
        const char* action = nullptr;
        for (const char* name : kActions) {
            if (!e.contains(name)) continue;
            if (action)
                need(false, name, std::string("one action per event (it has ") + action + " already)");
            action = name;
        }
        if (!action)
            throw LoadError(fileName, at, "one of axis, press, hold, release, pointer, key, call, store");
        ev.action = action;
        onlyKeys(e, at, keysOf(ev.action), fileName);
        if (ev.action == "axis") {
            need(e["axis"].is_string(), "axis", "an axis name");
            need(e.contains("value") && isNumberIn(e["value"], -1.0, 1.0), "value", "a number from -1 to 1");
            ev.name = e["axis"].get<std::string>();
            ev.value = e["value"].get<float>();
        } else if (ev.action == "press" || ev.action == "hold" || ev.action == "release") {
            need(e[ev.action].is_string(), ev.action, "an object path");
            ev.name = e[ev.action].get<std::string>();
            if (ev.action == "hold" && e.contains("for")) {
                need(isNumberIn(e["for"], 0.0, kLatestTime), "for", "seconds (a number from 0 to 1e9)");
                Event up;
                up.at = ev.at + e["for"].get<double>();
                up.action = "release";
                up.name = ev.name;
                events.push_back(up);
            }
        } else if (ev.action == "pointer") {
            need(e["pointer"].is_string(), "pointer", "\"down\", \"move\" or \"up\"");
            ev.phase = e["pointer"].get<std::string>();
            need(ev.phase == "down" || ev.phase == "move" || ev.phase == "up", "pointer", "\"down\", \"move\" or \"up\"");
            need(e.contains("x") && isNumberIn(e["x"], -FLT_MAX, FLT_MAX), "x", "screen coordinates x and y");
            need(e.contains("y") && isNumberIn(e["y"], -FLT_MAX, FLT_MAX), "y", "screen coordinates x and y");
            ev.point = {e["x"].get<float>(), e["y"].get<float>()};
            if (e.contains("id")) {
                need(isInt(e["id"]), "id", "an integer pointer id");
                ev.id = e["id"].get<int>();
            }
        } else if (ev.action == "key") {
            need(e["key"].is_string() && (e["key"] == "down" || e["key"] == "up"), "key", "\"down\" or \"up\"");
            need(e.contains("name") && e["name"].is_string(), "name", "a key name");
            ev.phase = e["key"].get<std::string>();
            ev.name = e["name"].get<std::string>();
        } else if (ev.action == "call") {
            const auto& c = e["call"];
            need(c.is_object() && c.contains("object") && c["object"].is_string() && c.contains("component") &&
                     c["component"].is_string() && c.contains("method") && c["method"].is_string(),
                 "call", "{\"object\": path, \"component\": type, \"method\": name}");
            onlyKeys(c, at + "/call", {"object", "component", "method", "arg"}, fileName);
            ev.call = c;
        } else {
            const auto& s = e["store"];
            need(s.is_object() && s.contains("key") && s["key"].is_string(), "store",
                 "{\"key\": name, \"value\": integer}");
            onlyKeys(s, at + "/store", {"key", "value"}, fileName);
            need(s.contains("value") && isInt(s["value"]), "store/value",
                 "an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
            ev.name = s["key"].get<std::string>();
            ev.id = s["value"].get<int>();
            ev.value = static_cast<float>(ev.id);
        }
        events.push_back(ev);
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    events_ = std::move(events);
    next_ = 0;
}

void InputScript::applyStartEvents() {
    for (size_t i = next_; i < events_.size() && events_[i].at <= kSameTime; ++i) {
        if (events_[i].action != "store") continue;
        apply(events_[i]);
        events_[i].applied = true;
    }
}

void InputScript::sampleInput() {
    const double now = runtime().time().time();
    while (next_ < events_.size() && events_[next_].at <= now + kSameTime) {
        const Event& e = events_[next_++];
        if (!e.applied) apply(e);
    }
}

void InputScript::deliverPointer(GameObject& target, const std::string& phase) {
    PointerEvent e;
    e.target = &target;
    // Copy the list: a handler may add or remove components.
    std::vector<Ref<Component>> comps;
    for (const auto& c : target.components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->activeAndEnabled()) continue;
        if (phase == "down") c->pointerPressed(e);
        else if (phase == "up") c->pointerReleased(e);
        else if (phase == "click") c->pointerClicked(e);
    }
}

void InputScript::apply(const Event& e) {
    Runtime& rt = runtime();
    Log& log = rt.log();
    if (e.action == "axis") {
        rt.service<InputAxes>().setAxis(e.name, e.value);
    } else if (e.action == "press" || e.action == "hold" || e.action == "release") {
        GameObject* target = rt.activeScene().findPath(e.name);
        if (!target) target = rt.persistentScene().findPath(e.name);
        if (!target || !target->activeInHierarchy()) {
            log.write("input: no active object at " + e.name);
            return;
        }
        if (e.action != "release") deliverPointer(*target, "down");
        if (e.action != "hold") {
            Ref<GameObject> ref(target);
            deliverPointer(*target, "up");
            if (ref && ref->activeInHierarchy()) deliverPointer(*ref, "click");
        }
    } else if (e.action == "pointer") {
        auto& p = rt.service<PointerInput>();
        if (e.phase == "down") p.down(e.id, e.point);
        else if (e.phase == "move") p.move(e.id, e.point);
        else p.up(e.id, e.point);
    } else if (e.action == "key") {
        auto& k = rt.service<Keyboard>();
        if (e.phase == "down") k.press(e.name);
        else k.release(e.name);
    } else if (e.action == "call") {
        const std::string path = e.call["object"].get<std::string>();
        GameObject* target = rt.activeScene().findPath(path);
        if (!target) target = rt.persistentScene().findPath(path);
        Component* c = target ? target->getComponentByTypeName(e.call["component"].get<std::string>()) : nullptr;
        const MethodInfo* m = c ? c->typeInfo().method(e.call["method"].get<std::string>()) : nullptr;
        if (!m) {
            log.write("input: cannot call " + path + " " + e.call["component"].get<std::string>() + "." +
                      e.call["method"].get<std::string>());
            return;
        }
        const Value arg = e.call.contains("arg") ? valueOf(e.call["arg"], rt) : Value{};
        if (!m->call(*c, arg)) log.write("input: wrong argument for " + m->name + ": " + describe(arg));
    } else if (e.action == "store") {
        rt.store().setInt(e.name, e.id);
    }
}

} // namespace dig
