#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Service.h"
#include "platform/data/Value.h"

namespace dig {

/// A list of timed input events (game time in seconds) replayed into a headless or window run.
/// Format: {"events": [{"at": 1.5, <one action>}, ...]} with one of these actions:
///   "axis": name, "value": -1..1              set a named axis
///   "press": object path                      tap a button (pointer down, up, click on that object)
///   "hold": object path [, "for": seconds]    pointer down on it (and up after "for" seconds)
///   "release": object path                    pointer up on it
///   "pointer": "down"|"move"|"up", "x", "y" [, "id"]   a pointer at reference-layout pixels
///   "key": "down"|"up", "name": key name      a keyboard key
///   "call": {"object", "component", "method", "arg"}   a registered method by name
///   "store": {"key": name, "value": int}      set a key of the key-value store
class InputScript : public Service {
public:
    explicit InputScript(Runtime& runtime) : Service(runtime) {}

    /// Reads a script as strictly as a scene: bad JSON (with its line and column), repeated or unknown keys,
    /// an event with no action or two, and values out of range all throw LoadError naming the file, the JSON
    /// pointer and what was expected.
    void load(const std::filesystem::path& file);
    void loadJson(const nlohmann::json& j, const std::string& fileName);
    [[nodiscard]] size_t remaining() const { return events_.size() - next_; }

    /// Applies the store events at time 0 now, before the first scene exists; the frames skip them later.
    void applyStartEvents();
    /// Applies every event whose time has come (frame step 2).
    void sampleInput() override;

private:
    struct Event {
        double at = 0.0;
        std::string action;
        std::string name;  // axis, object path, key name, store key
        std::string phase; // pointer/key phase
        float value = 0.0f;
        glm::vec2 point{0.0f};
        int id = 0;
        nlohmann::json call;
        bool applied = false; // a start event, already applied before the first scene
    };
    void apply(const Event& e);
    void deliverPointer(GameObject& target, const std::string& phase);

    std::vector<Event> events_;
    size_t next_ = 0;
};

} // namespace dig
