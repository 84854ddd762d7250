#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/fwd.h"

namespace dig {

/// One loaded scene: it owns its objects. Searches see only objects active in the hierarchy, in hierarchy
/// order, depth first, unless a search says otherwise.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] Runtime& runtime() const { return runtime_; }

    /// Makes a new active object at the origin, as a root or under `parent`.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    [[nodiscard]] const std::vector<Transform*>& rootTransforms() const { return roots_; }
    [[nodiscard]] std::vector<GameObject*> rootObjects() const;
    [[nodiscard]] size_t objectCount() const { return objects_.size(); }

    /// Object by path from a root ("Level1/Excavator"), including switched-off ones; nullptr when absent.
    [[nodiscard]] GameObject* findPath(std::string_view path) const;

    /// Depth-first walk over every root; the visitor returns false to stop.
    template <class F> bool visit(bool includeInactive, F&& f) const {
        for (const Transform* r : roots_)
            if (!r->object().visit(includeInactive, f)) return false;
        return true;
    }

    // Ownership, used by the runtime.
    void addRoot(Transform* t);
    void removeRoot(Transform* t);
    /// Hands an object (a root) and its subtree to another scene.
    void moveTo(GameObject& root, Scene& other);
    /// Frees objects whose destruction was carried out; returns how many went.
    size_t collectDestroyed();
    /// Destroys every object at once (scene unload).
    void clear();

private:
    void adopt(std::unique_ptr<GameObject> object);
    friend class Runtime;

    Runtime& runtime_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

} // namespace dig
