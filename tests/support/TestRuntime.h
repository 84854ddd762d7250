#pragma once
// One-line test context: a fresh headless runtime with a captured log, a scene to build in, and ways to
// step it with a fixed frame time.
#include <filesystem>
#include <string>

#include "platform/core/Runtime.h"

namespace dig::test {

class TestRuntime {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    explicit TestRuntime(RuntimeConfig config = defaults());
    ~TestRuntime();

    static RuntimeConfig defaults();
    /// The defaults, reading the game's own assets folder (for tests of the shipped scenes).
    static RuntimeConfig shippedAssets();

    Runtime& runtime() { return *runtime_; }
    Scene& scene() { return runtime_->activeScene(); }
    Log& log() { return runtime_->log(); }
    Time& time() { return runtime_->time(); }

    /// A new active object at the root or under `parent`.
    GameObject& make(const std::string& name, GameObject* parent = nullptr);
    /// Builds a scene from a JSON text (written to a temporary file first).
    Scene& loadJson(const std::string& json);
    /// Writes a file under the temporary folder (for prefabs) and returns its path.
    std::filesystem::path writeFile(const std::string& relative, const std::string& text);
    const std::filesystem::path& folder() const { return folder_; }

    void frames(int count) { runtime_->advanceFrames(count, frameSeconds); }
    void seconds(double s) { runtime_->advance(s, frameSeconds); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace dig::test
