#include "platform/data/SceneLoader.h"

#include "platform/core/Component.h" // defines Component before GameObject.h needs it

#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/core/Runtime.h"
#include "platform/data/JsonText.h"
#include "platform/data/QuotedText.h"
#include "platform/data/SceneBuilder.h"

namespace dig {

namespace {
// Call sites quote data strings short already; this only keeps one line that always ends in the pointer.
constexpr size_t kLongestMessagePart = 600;

std::string describeError(const std::string& file, const std::string& pointer, const std::string& expected) {
    return printableText(file, kLongestMessagePart) + ": expected " + printableText(expected, kLongestMessagePart) +
           " at " + (pointer.empty() ? "the top level" : printablePointer(pointer));
}
} // namespace

LoadError::LoadError(std::string file, std::string pointer, std::string expected)
    : std::runtime_error(describeError(file, pointer, expected)), file_(std::move(file)),
      pointer_(std::move(pointer)), expected_(std::move(expected)) {}

namespace {
// Below this much text the tree is freed where it is dropped; a thread would cost more than it saves.
constexpr std::size_t kFreeAsideFrom = 256 * 1024;
} // namespace

SceneFile::~SceneFile() {
    if (textBytes < kFreeAsideFrom || json.is_null()) return;
    try {
        std::thread([tree = std::move(json)]() mutable { tree = nullptr; }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the tree goes here, as it always could.
    }
}

std::shared_ptr<SceneFile> readSceneFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in || !std::filesystem::is_regular_file(path, ec)) throw LoadError(path.string(), "", "a readable scene file");
    std::ostringstream text;
    text << in.rdbuf();
    return parseSceneText(text.str(), path);
}

std::shared_ptr<SceneFile> parseSceneText(std::string_view text, const std::filesystem::path& path) {
    auto file = std::make_shared<SceneFile>();
    file->path = path;
    file->json = parseJsonText(text, path.string());
    file->textBytes = text.size();
    return file;
}

void buildScene(const SceneFile& file, Scene& scene, const BuildOptions& options) {
    SceneBuilder builder(scene, options);
    try {
        builder.addScene(file.json, file.path.string());
        builder.finish();
    } catch (...) {
        builder.discardNow();
        throw;
    }
}

GameObject& instantiatePrefab(Runtime& runtime, const std::string& prefab, glm::vec3 position, glm::quat rotation,
                              GameObject* parent, const BuildOptions& options) {
    SceneBuilder builder(parent ? parent->scene() : runtime.activeScene(), options);
    try {
        GameObject& root = builder.addPrefab(prefab, parent);
        root.transform().setPosition(position);
        root.transform().setRotation(rotation);
        builder.finish();
        return root;
    } catch (...) {
        builder.discardLater();
        throw;
    }
}

} // namespace dig
