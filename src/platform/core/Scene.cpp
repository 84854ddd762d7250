/*
 * Keeps a scene's objects in two lists: objects_ owns them in a flat list, while roots_ holds
 * plain pointers to the parentless transforms and gives the hierarchy order that searches follow.
 * Creating, moving and clearing must keep both lists in step. Freeing comes after destruction: the
 * runtime first carries out the destroy, then collectDestroyed or clear releases the memory.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace dig {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { clear(); }

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    if (parent) {
        // Made straight under its parent: no detour through the root list.
        ref.transform().parent_ = &parent->transform();
        parent->transform().children_.push_back(&ref.transform());
        ref.transform().touched();
        // The new object counted as active until now; passing true lets it notice a switched-off
        // parent.
        ref.hierarchyActivityChanged(true);
    } else {
        roots_.push_back(&ref.transform());
    }
    return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(&t->object());
    return out;
}

GameObject* Scene::findPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Root names may repeat, so a root that lacks the rest of the path does not end the search:
    // "Level1/Excavator" tries the next root named "Level1".
    for (Transform* r : roots_) {
        if (r->object().name() != first) continue;
        if (slash == std::string_view::npos) return &r->object();
        if (Transform* t = r->find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

void Scene::addRoot(Transform* t) { roots_.push_back(t); }

void Scene::removeRoot(Transform* t) { roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end()); }

void Scene::adopt(std::unique_ptr<GameObject> object) { objects_.push_back(std::move(object)); }

void Scene::moveTo(GameObject& root, Scene& other) {
    if (&other == this) return;
    // Detaching lists the object among this scene's roots, so the removal below fits both cases.
    if (root.transform().parent()) root.transform().setParent(nullptr, true);
    removeRoot(&root.transform());
    other.addRoot(&root.transform());
    std::vector<GameObject*> subtree;
    root.visit(true, [&](const GameObject& o) {
        subtree.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    for (GameObject* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        o->moveToScene(other);
        other.adopt(std::move(*it));
        // The move left a null in this slot; it has to go now, since collectDestroyed dereferences
        // each entry.
        objects_.erase(it);
    }
}

size_t Scene::collectDestroyed() {
    const size_t before = objects_.size();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyRequested(); });
    return before - objects_.size();
}

void Scene::clear() {
    // Tell everything it is going, then free it; roots in reverse so children of later roots go first.
    const std::vector<Transform*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) runtime_.objectDestroyNow((*it)->object());
    // The update lists hold raw pointers, so they are cleaned while the components still exist.
    runtime_.forgetRemovedComponents();
    roots_.clear();
    objects_.clear();
}

} // namespace dig
