#pragma once
// Scene and prefab files. A scene is {"name": s, "level"?: n, "objects": [object...]}, where "level" (1..13)
// names the level a test scene plays: the store's "level" is set to it before the scene's components exist.
// An object is
//   {"name", "tag", "active", "static", "layer", "position", "rotation" (local Euler degrees), "scale",
//    "persistent" (roots of a scene only), "components": [{"type", "enabled", "<field>": value...}],
//    "children": [object...]}
// or a prefab instance {"prefab": "prefabs/x.json", the same keys but "name" optional, and
//   "overrides": [{"path": "Child/Sub" ("" = the instance root), "active": b, "component": "Type", "<field>"...}]}.
// A prefab file is {"root": object}. References are object paths: in a scene file from the scene roots;
// inside a prefab file from the prefab root ("" = the root itself), or from the scene roots when they start
// with "/". Everything is checked; anything wrong throws LoadError.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/fwd.h"

namespace dig {

/// A scene or prefab file that cannot be used: names the file, the JSON pointer and what was expected.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string pointer, std::string expected);
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const std::string& pointer() const { return pointer_; }
    [[nodiscard]] const std::string& expected() const { return expected_; }

private:
    std::string file_, pointer_, expected_;
};

/// A scene file read and parsed (safe to make on a background thread).
struct SceneFile {
    std::filesystem::path path;
    nlohmann::json json;
    std::size_t textBytes = 0; ///< length of the text it was parsed from
    /// Freeing a big tree takes as long as building the scene from it: that happens on a thread of its own.
    ~SceneFile();
};

/// How much of a build to carry out.
struct BuildOptions {
    /// Run created() and switchedOn(); the scene checker only wants the data.
    bool runLifecycle = true;
    /// Leave a "/..." path inside a prefab empty when no scene object has it (checking a prefab on its own).
    bool allowMissingScenePaths = false;
};

/// Reads and parses a scene file; throws LoadError for unreadable files and bad JSON.
[[nodiscard]] std::shared_ptr<SceneFile> readSceneFile(const std::filesystem::path& path);
/// Parses scene text already in memory; `path` names it in error messages.
[[nodiscard]] std::shared_ptr<SceneFile> parseSceneText(std::string_view text, const std::filesystem::path& path);

/// Builds the objects of a parsed scene into `scene` (main thread): objects, components, fields, references,
/// prefab instances; then every component's created() and, for active ones, switchedOn().
/// Throws LoadError on anything malformed; the objects made so far are destroyed first.
void buildScene(const SceneFile& file, Scene& scene, const BuildOptions& options = {});

/// Makes an instance of a prefab file (path relative to the assets folder, e.g. "prefabs/excavator.json")
/// at a world pose, as a root or under `parent`. Throws LoadError (the partial instance goes at frame end).
GameObject& instantiatePrefab(Runtime& runtime, const std::string& prefab, glm::vec3 position, glm::quat rotation,
                              GameObject* parent = nullptr, const BuildOptions& options = {});

} // namespace dig
