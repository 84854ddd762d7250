/*
 * Builds an object's components and spreads activity changes down the hierarchy. Each object
 * caches whether it and all its parents are active; a change refreshes that cache, tells the
 * runtime about each component, then descends into children whose own result changed. The runtime
 * is reached through the scene, so it follows a move to another scene.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace dig {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Runtime& GameObject::runtime() const { return scene_->runtime(); }

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

Component& GameObject::addComponentUncreated(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.factory();
    c->attach(*this, type);
    Component& ref = *c;
    components_.push_back(std::move(c));
    // The component is attached and stored before the runtime hears of it, so its object and type
    // can already be used. The reference stays good because the vector holds pointers.
    runtime().componentAdded(ref);
    return ref;
}

Component& GameObject::addComponent(const TypeInfo& type) {
    Component& c = addComponentUncreated(type);
    runtime().finishCreation(c);
    return c;
}

void GameObject::removeComponent(Component& c) { runtime().destroy(c); }

Component* GameObject::getComponentByTypeName(std::string_view typeName) const {
    const TypeInfo* wanted = TypeRegistry::global().find(typeName);
    if (!wanted) return nullptr;
    // Derived types match too, and components already marked removed are passed over.
    for (const auto& c : components_)
        if (!c->removed() && c->typeInfo().isA(*wanted)) return c.get();
    return nullptr;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // Taken before the change so the two states can be compared. Switching on a child under an
    // inactive parent alters only its own flag, and no component is told.
    const bool was = activeInHierarchy_;
    activeSelf_ = on;
    hierarchyActivityChanged(was);
}

void GameObject::hierarchyActivityChanged(bool wasActiveInHierarchy) {
    const Transform* p = transform_.parent();
    refreshActivity(p ? p->object().activeInHierarchy() : true);
    if (activeInHierarchy_ != wasActiveInHierarchy) notifyActivity(activeInHierarchy_);
}

void GameObject::refreshActivity(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
}

void GameObject::notifyActivity(bool nowActive) {
    // Parent first, then children, for switching on and off alike.
    Runtime& rt = runtime();
    // Routines end before the components hear of the switch-off.
    if (!nowActive && routineCount > 0) rt.routines().stopAll(*this);
    // Indexed because a component added during a notification could reallocate the vector and
    // break iterators.
    for (size_t i = 0; i < components_.size(); ++i) rt.componentActivityChanged(*components_[i]);
    for (Transform* c : transform_.children()) {
        GameObject& child = c->object();
        const bool was = child.activeInHierarchy_;
        child.refreshActivity(activeInHierarchy_);
        // A child whose own flag is off stays inactive either way, so its whole branch is skipped.
        if (child.activeInHierarchy_ != was) child.notifyActivity(child.activeInHierarchy_);
    }
}

} // namespace dig
