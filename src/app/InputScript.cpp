#include "app/InputScript.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Runtime.h"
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
    std::ifstream in(file);
    if (!in) throw LoadError(file.string(), "", "a readable input script");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw LoadError(file.string(), "", "valid JSON");
    loadJson(j, file.string());
}

void InputScript::loadJson(const nlohmann::json& j, const std::string& fileName) {
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
        throw LoadError(fileName, "", "an object with an \"events\" array");
    const auto& list = j["events"];
    std::vector<Event> events;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        const std::string at = "/events/" + std::to_string(i);
        auto need = [&](bool ok, const std::string& key, const std::string& what) {
            if (!ok) throw LoadError(fileName, at + (key.empty() ? "" : "/" + key), what);
        };
        need(e.is_object(), "", "an event object");
        need(e.contains("at") && e["at"].is_number() && e["at"].get<double>() >= 0.0, "at",
             "a time in seconds (number >= 0)");
        Event ev;
        ev.at = e["at"].get<double>();
        if (e.contains("axis")) {
            need(e["axis"].is_string(), "axis", "an axis name");
            need(e.contains("value") && e["value"].is_number(), "value", "a number from -1 to 1");
            ev.action = "axis";
            ev.name = e["axis"].get<std::string>();
            ev.value = e["value"].get<float>();
        } else if (e.contains("press") || e.contains("hold") || e.contains("release")) {
            ev.action = e.contains("press") ? "press" : e.contains("hold") ? "hold" : "release";
            need(e[ev.action].is_string(), ev.action, "an object path");
            ev.name = e[ev.action].get<std::string>();
            if (ev.action == "hold" && e.contains("for")) {
                need(e["for"].is_number() && e["for"].get<double>() >= 0.0, "for", "seconds (number >= 0)");
                Event up;
                up.at = ev.at + e["for"].get<double>();
                up.action = "release";
                up.name = ev.name;
                events.push_back(up);
            }
        } else if (e.contains("pointer")) {
            need(e["pointer"].is_string(), "pointer", "\"down\", \"move\" or \"up\"");
            ev.action = "pointer";
            ev.phase = e["pointer"].get<std::string>();
            need(ev.phase == "down" || ev.phase == "move" || ev.phase == "up", "pointer", "\"down\", \"move\" or \"up\"");
            need(e.contains("x") && e["x"].is_number() && e.contains("y") && e["y"].is_number(), "x",
                 "screen coordinates x and y");
            ev.point = {e["x"].get<float>(), e["y"].get<float>()};
            if (e.contains("id")) {
                need(e["id"].is_number_integer(), "id", "an integer pointer id");
                ev.id = e["id"].get<int>();
            }
        } else if (e.contains("key")) {
            need(e["key"].is_string() && (e["key"] == "down" || e["key"] == "up"), "key", "\"down\" or \"up\"");
            need(e.contains("name") && e["name"].is_string(), "name", "a key name");
            ev.action = "key";
            ev.phase = e["key"].get<std::string>();
            ev.name = e["name"].get<std::string>();
        } else if (e.contains("call")) {
            const auto& c = e["call"];
            need(c.is_object() && c.contains("object") && c["object"].is_string() && c.contains("component") &&
                     c["component"].is_string() && c.contains("method") && c["method"].is_string(),
                 "call", "{\"object\": path, \"component\": type, \"method\": name}");
            ev.action = "call";
            ev.call = c;
        } else if (e.contains("store")) {
            const auto& s = e["store"];
            need(s.is_object() && s.contains("key") && s["key"].is_string() && s.contains("value") &&
                     s["value"].is_number_integer(),
                 "store", "{\"key\": name, \"value\": integer}");
            ev.action = "store";
            ev.name = s["key"].get<std::string>();
            ev.value = static_cast<float>(s["value"].get<int>());
            ev.id = s["value"].get<int>();
        } else {
            throw LoadError(fileName, at, "one of axis, press, hold, release, pointer, key, call, store");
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
