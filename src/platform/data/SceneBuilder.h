#pragma once
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/fwd.h"
#include "platform/data/LoadContext.h"
#include "platform/data/SceneLoader.h"

namespace dig {

class PrefabCache;

/// Turns parsed scene and prefab documents into objects of one scene, in phases, so that no component
/// hears anything before all of them exist with their fields and references:
/// 1. objects with their flags, transforms and prefab overrides of the active flag;
/// 2. components (not yet created), their fields, then the field overrides of prefab instances;
/// 3. references, once every object exists;
/// 4. created() and switchedOn() of every component in creation order; then persistent roots move.
class SceneBuilder {
public:
    SceneBuilder(Scene& scene, BuildOptions options);
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Phase 1 for a whole scene document {"name", "objects"}.
    void addScene(const nlohmann::json& document, const std::string& file);
    /// Phase 1 for one prefab instance made from code; returns its root.
    GameObject& addPrefab(const std::string& prefab, GameObject* parent);
    /// Phases 2 to 4.
    void finish();

    /// Destroys everything made so far, at once (not during a frame's component loop).
    void discardNow();
    /// Switches off everything made so far and destroys it at the end of the frame.
    void discardLater();

private:
    struct PendingComponents {
        GameObject* object;
        const nlohmann::json* list; ///< the "components" array
        const FileScope* scope;
        std::string pointer;
    };
    struct PendingOverride {
        GameObject* object;
        const nlohmann::json* entry;
        const FileScope* scope;
        std::string pointer;
    };

    GameObject& buildObject(const nlohmann::json& j, FileScope& scope, const std::string& at, GameObject* parent,
                            bool isFileRoot, int depth);
    GameObject& buildInstance(const nlohmann::json& j, FileScope& scope, const std::string& at, GameObject* parent,
                              bool isFileRoot, int depth);
    GameObject& buildPrefabRoot(const nlohmann::json& prefabPath, FileScope& from, const std::string& at,
                                GameObject* parent, int depth);
    void readSceneLevel(const nlohmann::json& value);
    void readObjectKeys(GameObject& o, const nlohmann::json& j, const FileScope& scope, const std::string& at,
                        GameObject* parent);
    void queueChildren(GameObject& o, const nlohmann::json& j, FileScope& scope, const std::string& at, int depth);
    void applyOverrides(GameObject& root, const nlohmann::json& list, const FileScope& scope, const std::string& at);
    void makeComponents(const PendingComponents& p);
    void applyFieldOverride(const PendingOverride& p);
    void readFields(Component& c, const nlohmann::json& spec, std::initializer_list<const char*> skip);
    void resolve(const DeferredReference& d);
    [[nodiscard]] GameObject* findObject(const FileScope& scope, std::string_view path, bool& found) const;
    GameObject& makeObject(std::string name, GameObject* parent, const FileScope& scope, const std::string& at);

    Scene& scene_;
    Runtime& runtime_;
    BuildOptions options_;
    PrefabCache& prefabs_;
    std::deque<FileScope> scopes_;
    std::vector<DeferredReference> deferred_;
    LoadContext ctx_;
    std::vector<PendingComponents> pendingComponents_;
    std::vector<PendingOverride> pendingOverrides_;
    std::vector<Component*> made_;
    std::vector<Ref<GameObject>> roots_;
    std::vector<Ref<GameObject>> persistent_;
    std::vector<std::string> prefabStack_;
    size_t objectCount_ = 0;
};

} // namespace dig
