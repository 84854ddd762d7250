#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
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
/// A recording (--record) also holds "seed" (the run's random seed), "window" ({"width", "height"}: the
/// window's size in screen points when it was made) and "frames" (every frame's time in seconds); each of
/// its events carries "frame", the frame it came in, and is replayed in that frame.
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

    /// The frame times of a recording (empty for a script written by hand).
    [[nodiscard]] const std::vector<float>& frames() const { return frames_; }
    /// The seed a recording names, read without loading it (nullopt when it names none or cannot be read).
    [[nodiscard]] static std::optional<std::uint64_t> recordedSeed(const std::filesystem::path& file);
    /// The window size (points) a recording names, read the same way (nullopt for none or a size out of range).
    [[nodiscard]] static std::optional<glm::ivec2> recordedWindow(const std::filesystem::path& file);

    /// Keeps every input from now on: the events this script applies and those of the window (recordInput).
    /// `window` is the size in screen points the run plays at, kept within the sizes a window opens at.
    void startRecording(std::uint64_t seed, glm::ivec2 window);
    [[nodiscard]] bool recording() const { return recording_; }
    /// One frame of the run, with the time it was stepped by.
    void recordFrame(float seconds);
    [[nodiscard]] size_t recordedFrameCount() const { return recordedFrames_.size(); }
    /// One input the player gave, as a script event without its time ("at" and "frame" are added).
    void recordInput(nlohmann::json event);
    /// What was recorded, as an input script that replays it.
    [[nodiscard]] nlohmann::json recordingScript() const;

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
        int frame = -1;       // the frame a recorded event came in
    };
    void apply(const Event& e);
    [[nodiscard]] bool due(const Event& e, double now) const;
    [[nodiscard]] static nlohmann::json toJson(const Event& e);
    void deliverPointer(GameObject& target, const std::string& phase);

    std::vector<Event> events_;
    size_t next_ = 0;
    std::vector<float> frames_;
    int frame_ = 0; // frames sampled so far

    bool recording_ = false;
    std::uint64_t recordedSeed_ = 0;
    glm::ivec2 recordedWindow_{0};
    std::vector<float> recordedFrames_;
    std::vector<nlohmann::json> recordedEvents_;
};

} // namespace dig
