/*
 * Turns the build order file into a list of scenes and carries out switches between them. A switch
 * is one pending index, set by load or by a finished background load that brings its parsed file
 * along; a newer request replaces an older one. applyPendingSwitch consumes it, reads the file if
 * none came with it, then replaces the active scene and builds the new one.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/AssetFile.h"
#include "platform/data/JsonText.h"
#include "platform/data/SceneLoader.h"

namespace dig {

namespace {
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The size test must come first, because this form of std::equal reads as many characters from
    // b as a has. The cast is needed since tolower is undefined for most negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
// A background load shows progress in fixed steps per frame, so headless runs stay identical.
constexpr float progressPerFrame = 0.3f;
// Progress counts calls, not bytes read: 0.3, 0.6, 0.9, and the fourth call collects the file.
constexpr float heldProgress = 0.9f;
} // namespace

std::vector<SceneManager::Entry> SceneManager::readBuildOrder(const std::filesystem::path& assetsDir) {
    const std::string file = (assetsDir / "scenes" / "build.json").string();
    const AssetFile order = resolveAssetFile(assetsDir, "scenes/build.json");
    if (!order) throw LoadError(file, "", "a readable build order file: " + std::string(expectedInstead(order.fault)));
    std::ifstream in(order.path, std::ios::binary);
    if (!in) throw LoadError(file, "", "a readable build order file");
    std::ostringstream text;
    text << in.rdbuf();
    // Strict like a scene: line and column for bad JSON, a repeated key refused.
    const nlohmann::json j = parseJsonText(text.str(), file);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        throw LoadError(file, "/scenes", "an array of {\"name\", \"file\"}");
    std::vector<Entry> entries;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& e = j["scenes"][i];
        const std::string at = "/scenes/" + std::to_string(i);
        // Exactly these two keys are accepted. contains has to precede [], which is undefined for
        // a missing key on a const json.
        if (!e.is_object() || e.size() != 2 || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            throw LoadError(file, at, "{\"name\": string, \"file\": string}");
        // Where the name leads, every link followed, must be a regular file inside the scenes folder. A scene
        // left out of this build (the installed game has no sample scenes) fails only if it is asked for.
        const std::string name = e["file"].get<std::string>();
        const AssetFile scene = resolveAssetFile(assetsDir / "scenes", name);
        if (!scene && scene.fault != AssetFileFault::Missing)
            throw LoadError(file, at + "/file", "a scene file inside the scenes folder: " +
                                                    std::string(expectedInstead(scene.fault)));
        // A missing scene still gets its entry, so the scenes after it keep their index.
        entries.push_back({e["name"].get<std::string>(), scene ? scene.path : assetsDir / "scenes" / name});
    }
    return entries;
}

int SceneManager::indexOf(std::string_view name) const {
    // An exact match wins wherever it stands: with "Menu" and "menu" listed, "menu" gives 1 and
    // "MENU" gives 0.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (sameIgnoringCase(entries_[i].name, name)) return static_cast<int>(i);
    return -1;
}

void SceneManager::load(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        runtime_.log().write("scene not in build order: " + std::string(name));
        return;
    }
    load(index);
}

void SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        runtime_.log().write("scene index not in build order: " + std::to_string(buildIndex));
        return;
    }
    pending_ = buildIndex;
    // A file left by a finished background load belongs to the request just replaced; kept, it
    // would be built under this index.
    pendingFile_.reset();
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadInBackground(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        runtime_.log().write("scene not in build order: " + std::string(name));
        return nullptr;
    }
    return loadInBackground(index);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadInBackground(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        runtime_.log().write("scene index not in build order: " + std::to_string(buildIndex));
        return nullptr;
    }
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name_ = entries_[static_cast<size_t>(buildIndex)].name;
    load->index_ = buildIndex;
    // Copied, so the reading thread does not touch entries_, which may be replaced meanwhile.
    const std::filesystem::path file = entries_[static_cast<size_t>(buildIndex)].file;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the file is read in the frame the progress reaches its hold.
    constexpr auto policy = std::launch::deferred;
#else
    constexpr auto policy = std::launch::async;
#endif
    load->parsed_ = std::async(policy, [file] { return readSceneFile(file); });
    // The manager's share keeps the load going even if the caller drops the returned pointer.
    loads_.push_back(load);
    return load;
}

void SceneManager::advanceBackgroundLoads() {
    for (auto it = loads_.begin(); it != loads_.end();) {
        AsyncSceneLoad& l = **it;
        if (l.progress_ < heldProgress) {
            l.progress_ = std::min(heldProgress, l.progress_ + progressPerFrame);
            ++it;
            continue;
        }
        // Waits here if the read has not finished. get() works once per future, so the file is
        // kept for later calls while activation is held back.
        if (!l.file_) l.file_ = l.parsed_.get(); // rethrows a LoadError of the background read
        if (!l.allowActivation) {
            ++it;
            continue;
        }
        // If several loads get here in one call, the last in the list wins.
        pending_ = l.index_;
        pendingFile_ = l.file_;
        // Done means the switch is queued; the scene itself changes in applyPendingSwitch.
        l.progress_ = 1.0f;
        l.done_ = true;
        it = loads_.erase(it);
    }
}

bool SceneManager::applyPendingSwitch() {
    if (!pending_) return false;
    const int index = *pending_;
    std::shared_ptr<SceneFile> file = std::move(pendingFile_);
    // Cleared before reading and building, so a load asked for while the scene is being built
    // stays pending for the next call.
    pending_.reset();
    pendingFile_.reset();
    // Reading comes before the replacement: if it throws, the old scene is still in place.
    if (!file) file = readScene(index);
    Scene& scene = runtime_.replaceActiveScene(entries_[static_cast<size_t>(index)].name, index);
    buildScene(*file, scene);
    return true;
}

void SceneManager::switchNow(int buildIndex) {
    load(buildIndex);
    // applyPendingSwitch does not tell the services, so this does, and only after a real switch.
    if (applyPendingSwitch())
        for (const auto& s : runtime_.services()) s->sceneLoaded(runtime_.activeScene());
}

std::shared_ptr<SceneFile> SceneManager::readScene(int index) const {
    return readSceneFile(entries_[static_cast<size_t>(index)].file);
}

const std::string& SceneManager::activeName() const { return runtime_.activeScene().name(); }
int SceneManager::activeIndex() const { return runtime_.activeScene().buildIndex(); }

} // namespace dig
