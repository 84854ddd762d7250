#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fwd.h"

namespace dig {

struct SceneFile;

/// A scene being read in the background. Progress climbs to 0.9 and holds there until activation is
/// allowed; then the runtime switches scenes at the end of a frame and progress reads 1.
class AsyncSceneLoad {
public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    /// When false, the load stops at 0.9 and waits.
    bool allowActivation = true;
    [[nodiscard]] const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    int index_ = -1;
    float progress_ = 0.0f;
    int stage_ = 0;
    bool done_ = false;
    std::future<std::shared_ptr<SceneFile>> parsed_;
    std::shared_ptr<SceneFile> file_;
};

/// The build order of scenes and the switching between them. A switch asked for during a frame takes
/// effect at the end of that frame.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}

    struct Entry {
        std::string name;
        std::filesystem::path file;
    };
    /// Reads the build order ("scenes/build.json" under the assets folder); throws LoadError on bad data.
    void loadBuildOrder(const std::filesystem::path& assetsDir) { entries_ = readBuildOrder(assetsDir); }
    /// The build order file's entries, without a runtime; throws LoadError on bad data.
    [[nodiscard]] static std::vector<Entry> readBuildOrder(const std::filesystem::path& assetsDir);
    void setBuildOrder(std::vector<Entry> entries) { entries_ = std::move(entries); }
    [[nodiscard]] const std::vector<Entry>& buildOrder() const { return entries_; }
    [[nodiscard]] int sceneCount() const { return static_cast<int>(entries_.size()); }
    /// Index of a scene by name, also accepting a case-insensitive match; -1 when absent.
    [[nodiscard]] int indexOf(std::string_view name) const;

    /// Switches to a scene at the end of this frame. Unknown names log one line and do nothing.
    void load(std::string_view name);
    void load(int buildIndex);
    /// Starts reading a scene in the background; nullptr for an unknown name (with one log line).
    std::shared_ptr<AsyncSceneLoad> loadInBackground(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> loadInBackground(int buildIndex);

    [[nodiscard]] const std::string& activeName() const;
    [[nodiscard]] int activeIndex() const;

    // Called by the runtime.
    void advanceBackgroundLoads();
    /// Carries out a requested switch; returns true when the scene changed.
    bool applyPendingSwitch();
    void switchNow(int buildIndex);

private:
    std::shared_ptr<SceneFile> readScene(int index) const;

    Runtime& runtime_;
    std::vector<Entry> entries_;
    std::optional<int> pending_;
    std::shared_ptr<SceneFile> pendingFile_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> loads_;
};

} // namespace dig
