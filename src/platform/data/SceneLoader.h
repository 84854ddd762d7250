#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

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
};

/// Reads and parses a scene file; throws LoadError for unreadable files and bad JSON.
[[nodiscard]] std::shared_ptr<SceneFile> readSceneFile(const std::filesystem::path& path);

/// Builds the objects of a parsed scene into `scene` (main thread): objects, components, fields, references,
/// prefab instances; then every component's created() and, for active ones, switchedOn().
/// Throws LoadError on anything malformed (nothing of a half-built scene is left to run).
void buildScene(const SceneFile& file, Scene& scene);

/// Makes an instance of a prefab file (path relative to the assets folder, e.g. "prefabs/excavator.json")
/// at a world pose, as a root or under `parent`. Throws LoadError.
GameObject& instantiatePrefab(Runtime& runtime, const std::string& prefab, glm::vec3 position, glm::quat rotation,
                              GameObject* parent = nullptr);

} // namespace dig
