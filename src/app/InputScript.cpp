/*
 * Loads a JSON input script, checks it strictly and feeds its events to the game as frames pass;
 * the same class can record a run in the same format. loadJson() builds the events and frame times
 * aside, sorts the events and stores them once everything has passed. applyStartEvents() handles
 * the store events due at the start, then each sampleInput() call moves next_ forward and hands
 * the due events to apply(). apply() also records what it plays, so a replay can itself be
 * recorded, and recordingScript() assembles the result.
 */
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

#include "app/CommandLine.h"
#include "platform/data/QuotedText.h"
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

// An event holds exactly one of these keys. A new action also needs its keys in keysOf() and a
// branch in loadJson(), toJson() and apply(); the last branch of loadJson() takes whatever is left
// as "store".
constexpr std::array<const char*, 8> kActions = {"axis",    "press", "hold", "release",
                                                 "pointer", "key",   "call", "store"};

// The keys an event of each action may hold.
// "frame" (a recording's frame number) may stand beside "at" in any of them.
std::vector<std::string_view> keysOf(const std::string& action) {
    if (action == "axis") return {"at", "frame", "axis", "value"};
    if (action == "hold") return {"at", "frame", "hold", "for"};
    if (action == "pointer") return {"at", "frame", "pointer", "x", "y", "id"};
    if (action == "key") return {"at", "frame", "key", "name"};
    // These actions carry everything under their own key. The view points into the caller's
    // string, which must outlive the returned list.
    return {"at", "frame", action};
}

// Longest recording: a day of frames at the shortest frame time.
constexpr size_t kMostFrames = 86'400'000;

// Refuses a misspelled key instead of ignoring it. `at` is the JSON pointer of the object, so a
// stray "vaule" in the fourth event is reported at /events/3/vaule.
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

// Both ends of the range are allowed. The type is tested first because get<double>() throws on
// text.
bool isNumberIn(const nlohmann::json& j, double lo, double hi) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && v >= lo && v <= hi;
}

// An integer that fits an int: JSON holds 64-bit ones, which get<int>() would silently cut.
bool isInt(const nlohmann::json& j) {
    // Unsigned values come first: is_number_integer() is true for them too, and one above the
    // 64-bit signed range would wrap in the get below. 3000000000 is refused here.
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

// Two entries with both names present leave no room for a third key. isInt() has to pass before
// get<int>(), which would cut a larger number.
bool isWindowSize(const nlohmann::json& w) {
    if (!w.is_object() || w.size() != 2 || !w.contains("width") || !w.contains("height")) return false;
    if (!isInt(w["width"]) || !isInt(w["height"])) return false;
    const int width = w["width"].get<int>(), height = w["height"].get<int>();
    return width >= kNarrowestWindow && width <= kWidestWindow && height >= kLowestWindow && height <= kTallestWindow;
}

// A recording's top-level object, read leniently (the command line peeks at it before the strict load).
nlohmann::json recordingHead(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // as null.
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() ? j : nullptr;
}

// Integers are tested before other numbers because is_number() is true for both: 2 becomes an int,
// 2.0 a float. An object path is looked up when the call is made, in the active scene alone. Null,
// arrays and other objects give the empty value.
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

// Throws LoadError on an unreadable or invalid file; the script loaded before then stays in place.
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

// The members are assigned at the very end, after every check, so a LoadError part way through
// changes nothing.
void InputScript::loadJson(const nlohmann::json& j, const std::string& fileName) {
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
        throw LoadError(fileName, "", "an object with an \"events\" array");
    onlyKeys(j, "", {"seed", "window", "frames", "events"}, fileName);
    // The parser stores integers from 0 up as unsigned, so this one test refuses -1, 1.5 and text.
    if (j.contains("seed") && !(j["seed"].is_number_unsigned()))
        throw LoadError(fileName, "/seed", "a random seed (an integer from 0)");
    if (j.contains("window") && !isWindowSize(j["window"]))
        throw LoadError(fileName, "/window",
                        "{\"width\", \"height\"}: a window size from " + std::to_string(kNarrowestWindow) + "x" +
                            std::to_string(kLowestWindow) + " to " + std::to_string(kWidestWindow) + "x" +
                            std::to_string(kTallestWindow));
    std::vector<float> frames;
    if (j.contains("frames")) {
        const auto& f = j["frames"];
        if (!f.is_array() || f.size() > kMostFrames)
            throw LoadError(fileName, "/frames", "an array of frame times in seconds");
        frames.reserve(f.size());
        for (size_t i = 0; i < f.size(); ++i) {
            // A frame time of 0 is valid: FrameClock::next() gives one when the wall clock has not
            // moved.
            if (!isNumberIn(f[i], 0.0, 1.0))
                throw LoadError(fileName, "/frames/" + std::to_string(i), "a frame time in seconds (0 to 1)");
            frames.push_back(f[i].get<float>());
        }
    }
    const auto& list = j["events"];
    std::vector<Event> events;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        const std::string at = "/events/" + std::to_string(i);
        // The key is appended to the event's JSON pointer and may itself be a path: "store/value"
        // in the third event becomes /events/2/store/value. An empty key points at the event
        // itself.
        auto need = [&](bool ok, const std::string& key, const std::string& what) {
            if (!ok) throw LoadError(fileName, at + (key.empty() ? "" : "/" + key), what);
        };
        need(e.is_object(), "", "an event object");
        // Looking up a missing key in a const json object is undefined, so contains() has to come
        // before each lookup of a key not yet known to exist.
        need(e.contains("at") && isNumberIn(e["at"], 0.0, kLatestTime), "at",
             "a time in seconds (a number from 0 to 1e9)");
        Event ev;
        ev.at = e["at"].get<double>();
        if (e.contains("frame")) {
            need(isInt(e["frame"]) && e["frame"].get<int>() >= 0, "frame", "a frame number (an integer from 0)");
            ev.frame = e["frame"].get<int>();
        }
        const char* action = nullptr;
        for (const char* name : kActions) {
            if (!e.contains(name)) continue;
            // A second action is refused by name: an event with both "press" and "key" fails at
            // /key, and the message says it has press already.
            if (action)
                need(false, name, std::string("one action per event (it has ") + action + " already)");
            action = name;
        }
        if (!action)
            throw LoadError(fileName, at, "one of axis, press, hold, release, pointer, key, call, store");
        ev.action = action;
        // This check has to wait until the action is known, as the allowed keys depend on it: "x"
        // is fine beside "pointer" and refused beside "press".
        onlyKeys(e, at, keysOf(ev.action), fileName);
        if (ev.action == "axis") {
            need(e["axis"].is_string(), "axis", "an axis name");
            need(e.contains("value") && isNumberIn(e["value"], -1.0, 1.0), "value", "a number from -1 to 1");
            ev.name = e["axis"].get<std::string>();
            ev.value = e["value"].get<float>();
        } else if (ev.action == "press" || ev.action == "hold" || ev.action == "release") {
            need(e[ev.action].is_string(), ev.action, "an object path");
            ev.name = e[ev.action].get<std::string>();
            // A hold with a length becomes two events: a hold at 2 for 1.5 adds a release at 3.5,
            // which the sort below moves to its place.
            if (ev.action == "hold" && e.contains("for")) {
                need(isNumberIn(e["for"], 0.0, kLatestTime), "for", "seconds (a number from 0 to 1e9)");
                Event up;
                up.at = ev.at + e["for"].get<double>();
                // The release has no frame of its own and goes by time, so a script with frame
                // times refuses a hold that has "for".
                up.frame = -1;
                up.action = "release";
                up.name = ev.name;
                events.push_back(up);
            }
        } else if (ev.action == "pointer") {
            need(e["pointer"].is_string(), "pointer", "\"down\", \"move\" or \"up\"");
            ev.phase = e["pointer"].get<std::string>();
            need(ev.phase == "down" || ev.phase == "move" || ev.phase == "up", "pointer", "\"down\", \"move\" or \"up\"");
            // The limits keep the conversion to float in range; points outside the window,
            // negative ones included, are accepted.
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
            // "arg" is not checked here because the type it needs depends on the method, which
            // apply() looks up when the event is due.
            ev.call = c;
        } else {
            const auto& s = e["store"];
            need(s.is_object() && s.contains("key") && s["key"].is_string(), "store",
                 "{\"key\": name, \"value\": integer}");
            onlyKeys(s, at + "/store", {"key", "value"}, fileName);
            need(s.contains("value") && isInt(s["value"]), "store/value",
                 "an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
            ev.name = s["key"].get<std::string>();
            // The integer travels in id, which apply() and toJson() use. The float copy is not
            // exact past 2^24: 16777217 would become 16777216.
            ev.id = s["value"].get<int>();
            ev.value = static_cast<float>(ev.id);
        }
        events.push_back(ev);
    }
    // A recording replays frame by frame: its events keep the frames they came in, whatever the clock did
    // (a pause holds game time still for many frames).
    if (!frames.empty())
        for (const Event& ev : events)
            if (ev.frame < 0) throw LoadError(fileName, "/events", "a \"frame\" in every event of a recording");
    const bool byFrame = !frames.empty();
    // sampleInput() stops at the first event that is not due, so the list must be in order. The
    // stable sort keeps the file's order for events of the same moment, such as a pointer down and
    // up in one frame.
    std::stable_sort(events.begin(), events.end(), [byFrame](const Event& a, const Event& b) {
        return byFrame ? a.frame < b.frame : a.at < b.at;
    });
    events_ = std::move(events);
    frames_ = std::move(frames);
    next_ = 0;
}

// Anything missing or malformed gives no value, and the command line keeps its own seed; the
// errors are left to load().
std::optional<std::uint64_t> InputScript::recordedSeed(const std::filesystem::path& file) {
    const auto j = recordingHead(file);
    if (!j.is_object() || !j.contains("seed") || !j["seed"].is_number_unsigned()) return std::nullopt;
    return j["seed"].get<std::uint64_t>();
}

// As lenient as recordedSeed(): a size outside the window limits counts as none recorded.
std::optional<glm::ivec2> InputScript::recordedWindow(const std::filesystem::path& file) {
    const auto j = recordingHead(file);
    if (!j.is_object() || !j.contains("window") || !isWindowSize(j["window"])) return std::nullopt;
    return glm::ivec2(j["window"]["width"].get<int>(), j["window"]["height"].get<int>());
}

// Until this is called, recordFrame() and recordInput() do nothing.
void InputScript::startRecording(std::uint64_t seed, glm::ivec2 window) {
    recording_ = true;
    recordedSeed_ = seed;
    // A window the desktop made smaller or larger than any size the game opens at is kept at the nearest.
    recordedWindow_ = glm::clamp(window, glm::ivec2(kNarrowestWindow, kLowestWindow),
                                 glm::ivec2(kWidestWindow, kTallestWindow));
}

void InputScript::recordFrame(float seconds) {
    if (recording_) recordedFrames_.push_back(seconds);
}

// Taken by value because the time and frame are added to it. frame_ goes up at the end of
// sampleInput(), so an event recorded during the first call carries frame 0 and is due in the
// first call of a replay.
void InputScript::recordInput(nlohmann::json event) {
    if (!recording_) return;
    event["at"] = runtime().time().time();
    event["frame"] = frame_;
    recordedEvents_.push_back(std::move(event));
}

// The keys written here must be ones loadJson() accepts, or the recording could not be loaded
// again.
nlohmann::json InputScript::recordingScript() const {
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : recordedEvents_) events.push_back(e);
    nlohmann::json frames = nlohmann::json::array();
    for (const float f : recordedFrames_) frames.push_back(f);
    return {{"seed", recordedSeed_},
            {"window", {{"width", recordedWindow_.x}, {"height", recordedWindow_.y}}},
            {"frames", std::move(frames)},
            {"events", std::move(events)}};
}

// Puts the starting values into the store ahead of the first sampleInput(). Other actions at time
// 0 are passed over and wait for that call. next_ stays where it is, since skipped events may lie
// between the applied ones.
void InputScript::applyStartEvents() {
    for (size_t i = next_; i < events_.size() && events_[i].at <= kSameTime && events_[i].frame <= 0; ++i) {
        if (events_[i].action != "store") continue;
        apply(events_[i]);
        // Without this mark sampleInput() would set the value again and overwrite what the game
        // had stored since.
        events_[i].applied = true;
    }
}

// In a recording an event of frame 12 is due once frame_ reaches 12, whatever the time. Without
// frame times any frame number is ignored and the time decides: an event at 0.5 is due at
// 0.4999999999.
bool InputScript::due(const Event& e, double now) const {
    return e.frame >= 0 && !frames_.empty() ? e.frame <= frame_ : e.at <= now + kSameTime;
}

// Must run once per frame, because frame_ counts its calls and recorded events are matched against
// that count. Every overdue event is applied in the same call, so a long frame skips none.
void InputScript::sampleInput() {
    const double now = runtime().time().time();
    while (next_ < events_.size() && due(events_[next_], now)) {
        const Event& e = events_[next_++];
        if (!e.applied) apply(e);
    }
    ++frame_;
}

// Calls the handlers of the target's own components directly, with no screen position involved.
// Components that are disabled or on an inactive object are passed over.
void InputScript::deliverPointer(GameObject& target, const std::string& phase) {
    PointerEvent e;
    e.target = &target;
    // Copy the list: a handler may add or remove components.
    std::vector<Ref<Component>> comps;
    for (const auto& c : target.components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        // Looked up and tested right before its turn, because an earlier handler may have removed
        // or disabled this component.
        Component* c = r.get();
        if (!c || !c->activeAndEnabled()) continue;
        if (phase == "down") c->pointerPressed(e);
        else if (phase == "up") c->pointerReleased(e);
        else if (phase == "click") c->pointerClicked(e);
    }
}

namespace {
// Script text in a log line: one line, control characters escaped, a long name cut.
std::string shown(std::string_view text) { return printableText(text, kQuotedTextLength); }
} // namespace

// Writes an event in the form loadJson() reads, without "at" and "frame", which recordInput()
// adds. A hold with a length was split on loading, so it is recorded as a hold and a release.
nlohmann::json InputScript::toJson(const Event& e) {
    if (e.action == "axis") return {{"axis", e.name}, {"value", e.value}};
    if (e.action == "pointer") return {{"pointer", e.phase}, {"x", e.point.x}, {"y", e.point.y}, {"id", e.id}};
    if (e.action == "key") return {{"key", e.phase}, {"name", e.name}};
    if (e.action == "call") return {{"call", e.call}};
    if (e.action == "store") return {{"store", {{"key", e.name}, {"value", e.id}}}};
    return {{e.action, e.name}};
}

void InputScript::apply(const Event& e) {
    Runtime& rt = runtime();
    Log& log = rt.log();
    // Recorded before it is carried out, so an event whose target is missing still appears in the
    // recording.
    recordInput(toJson(e));
    if (e.action == "axis") {
        rt.service<InputAxes>().setAxis(e.name, e.value);
    } else if (e.action == "press" || e.action == "hold" || e.action == "release") {
        // The active scene is searched first, so it wins when both scenes have an object at this
        // path.
        GameObject* target = rt.activeScene().findPath(e.name);
        if (!target) target = rt.persistentScene().findPath(e.name);
        if (!target || !target->activeInHierarchy()) {
            log.write("input: no active object at " + shown(e.name));
            return;
        }
        // A press sends down, up and click; a hold sends down alone; a release sends up and click.
        if (e.action != "release") deliverPointer(*target, "down");
        if (e.action != "hold") {
            // The "up" handler may destroy or deactivate the target, so the click goes through a
            // reference that is tested again.
            Ref<GameObject> ref(target);
            deliverPointer(*target, "up");
            if (ref && ref->activeInHierarchy()) deliverPointer(*ref, "click");
        }
    } else if (e.action == "pointer") {
        // Unlike a press, these events name a screen point and a pointer id instead of an object.
        // loadJson() allows three phases, so the last branch is "up".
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
        // Each step passes a null on, so the one test of m covers a missing object, component or
        // method. The object need not be active, unlike the target of a press.
        Component* c = target ? target->getComponentByTypeName(e.call["component"].get<std::string>()) : nullptr;
        const MethodInfo* m = c ? c->typeInfo().method(e.call["method"].get<std::string>()) : nullptr;
        if (!m) {
            log.write("input: cannot call " + shown(path) + " " + shown(e.call["component"].get<std::string>()) +
                      "." + shown(e.call["method"].get<std::string>()));
            return;
        }
        const Value arg = e.call.contains("arg") ? valueOf(e.call["arg"], rt) : Value{};
        // The argument's type is settled here: a method that does not accept it returns false, and
        // the event ends as a log line.
        if (!m->call(*c, arg)) log.write("input: wrong argument for " + m->name + ": " + describe(arg));
    } else if (e.action == "store") {
        rt.store().setInt(e.name, e.id);
    }
}

} // namespace dig
