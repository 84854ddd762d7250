#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/fwd.h"

namespace dig {

/// A thing in a scene: name, tag, active flag, static flag, transform and components.
/// Made by Scene::createObject (or the scene loader); destroyed at the end of the frame by Runtime::destroy.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    [[nodiscard]] bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

    /// The object's own active flag.
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    /// Active and every parent active too.
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off; components are told of every change in the hierarchy.
    void setActive(bool on);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Scene& scene() const { return *scene_; }
    [[nodiscard]] Runtime& runtime() const;
    /// Path of names from the scene root, e.g. "Level1/Excavator/Boom".
    [[nodiscard]] std::string path() const;
    [[nodiscard]] bool destroyRequested() const { return destroyRequested_; }
    /// True from the moment destroy() was asked for without a delay (the object goes at the end of the
    /// frame), so later steps of the same frame can tell it is already spent.
    [[nodiscard]] bool destroyPending() const { return destroyPending_ || destroyRequested_; }

    /// Adds a component of a registered type; created() runs at once, and it is switched on when active.
    template <class T> T& addComponent() { return static_cast<T&>(addComponent(typeInfoOf<T>())); }
    Component& addComponent(const TypeInfo& type);
    /// Adds without running created(); the scene loader calls finishCreation() itself.
    Component& addComponentUncreated(const TypeInfo& type);
    /// Removes a component at the end of the frame.
    void removeComponent(Component& c);

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// First component of type T (or derived) on this object.
    template <class T> [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed()) return t;
        return nullptr;
    }
    template <class T> [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed()) out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant, depth first; inactive ones only when asked.
    template <class T> [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const GameObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// First T on this object or a parent.
    template <class T> [[nodiscard]] T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->object().getComponent<T>()) return c;
        return nullptr;
    }
    /// Component by registered type name ("GameManager"), or nullptr.
    [[nodiscard]] Component* getComponentByTypeName(std::string_view typeName) const;

    /// Depth-first walk of this object and its descendants; the visitor returns false to stop.
    template <class F> bool visit(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!f(*this)) return false;
        for (const Transform* c : transform_.children())
            if (!c->object().visit(includeInactive, f)) return false;
        return true;
    }

    // Runtime bookkeeping.
    void hierarchyActivityChanged(bool wasActiveInHierarchy);
    void markDestroyRequested() { destroyRequested_ = true; }
    void markDestroyPending() { destroyPending_ = true; }
    void moveToScene(Scene& scene) { scene_ = &scene; }
    int routineCount = 0;

private:
    template <class T> static const TypeInfo& typeInfoOf();
    void refreshActivity(bool parentActive);
    void notifyActivity(bool nowActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool static_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool destroyPending_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace dig

#include "platform/data/TypeRegistry.h"

template <class T> const dig::TypeInfo& dig::GameObject::typeInfoOf() { return dig::TypeRegistry::of<T>(); }
template <class T> T* dig::Component::getComponent() const { return object_->getComponent<T>(); }
