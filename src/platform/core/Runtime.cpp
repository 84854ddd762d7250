/*
 * Drives the game frame by frame: clocks, physics steps, input, component hooks, routines, tweens,
 * destruction, scene switches and rendering, in a fixed order. Components enter through
 * componentAdded and finishCreation, then queue in pendingStart_ until runPendingStarts, which
 * runs ahead of each walk over component hooks. Destruction asked for through destroy is carried
 * out in endOfFrame, after those walks. The component lists hold raw pointers while the game
 * objects own the components, so a removed component must leave the lists before it is freed.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
Runtime* currentRuntime = nullptr;
// A slow frame may owe many steps; more than this per frame would only make it slower still.
constexpr int maxStepsPerFrame = 10;
// Absorbs rounding error, so a physics step or a destroy deadline that falls short by a hair is
// not put off to the next frame.
constexpr double stepEpsilon = 1e-9;
} // namespace

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)), previous_(currentRuntime), random_(config_.seed), routines_(time_, log_),
      calls_(time_, log_), scenes_(*this) {
    // Set before the store, the tween engine and both scenes are built, so that current() already
    // gives this runtime while they are constructed.
    currentRuntime = this;
    log_.toStdout(config_.logToStdout);
    log_.capture(config_.captureLog);
    log_.setClock([this] { return time_.time(); });
    log_.withTimes(config_.logTimes);
    // The log is complete from its first line: the store below may already have something to say.
    if (!config_.logFile.empty()) logFileOpen_ = log_.toFile(config_.logFile.string());
    time_.setFixedDeltaTime(config_.fixedStep);
    const std::filesystem::path storeFile =
        config_.dataDir.empty() ? std::filesystem::path() : config_.dataDir / "prefs.sqlite";
    store_ = std::make_unique<KeyValueStore>(storeFile, log_);
    KeyValueStore::setActive(store_.get());
    tweens_ = std::make_unique<TweenEngine>(*this);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    active_ = std::make_unique<Scene>(*this, "", -1);
}

// Tears down users before what they use: the scenes are emptied while services, tweens, store and
// log still exist, and the log is flushed after the store is gone.
Runtime::~Runtime() {
    active_->clear();
    persistent_->clear();
    active_.reset();
    persistent_.reset();
    services_.clear();
    tweens_.reset();
    store_->flush();
    if (KeyValueStore::active() == store_.get()) KeyValueStore::setActive(nullptr);
    store_.reset();
    log_.flush();
    // Runtimes can nest: if B is created while A is current, destroying B makes A current again.
    if (currentRuntime == this) currentRuntime = previous_;
}

Runtime* Runtime::current() { return currentRuntime; }

// Enters the component in the main list and in one list per hook its type has, so the walks in
// frame and physicsStep visit only components that implement the hook.
void Runtime::componentAdded(Component& c) {
    components_.push_back(&c);
    // Kept in the order of components_, so the walks below call hooks in the order they always did.
    const TypeInfo& type = c.typeInfo();
    if (type.hasFrame) framers_.push_back(&c);
    if (type.hasLateFrame) lateFramers_.push_back(&c);
    if (type.hasPhysicsStep) steppers_.push_back(&c);
}

void Runtime::finishCreation(Component& c) {
    c.created();
    c.markCreated();
    componentActivityChanged(c);
}

// Compares the present state with notifiedOn, the last state the component was told about, so
// repeated calls send no duplicate hooks. Before creation it does nothing; finishCreation calls it
// once created() has run.
void Runtime::componentActivityChanged(Component& c) {
    if (!c.hasBeenCreated()) return;
    const bool now = c.activeAndEnabled();
    if (now == c.notifiedOn) return;
    // Updated before the hook runs, so a nested call from inside the hook sees the new state and
    // does not notify twice.
    c.notifiedOn = now;
    if (now) {
        c.switchedOn();
        // A component switched off and on again before its start can be queued twice;
        // runPendingStarts skips the second entry through hasStarted.
        if (!c.hasStarted()) pendingStart_.push_back(&c);
    } else {
        c.switchedOff();
    }
}

void Runtime::runPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Swapping leaves pendingStart_ free to take components that started() brings in; the
        // outer loop goes round again until no more arrive, so they start in the same call.
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // One that is switched off here simply leaves the queue; switching it on later queues
            // it again, since it has not started.
            if (c->removed() || c->hasStarted() || !c->activeAndEnabled()) continue;
            c->markStarted();
            c->started();
        }
    }
}

void Runtime::frame(float unscaledSeconds) {
    if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    const float scaled = unscaledSeconds * time_.timeScale();
    time_.unscaledDeltaTime_ = unscaledSeconds;
    time_.unscaledTime_ += unscaledSeconds;
    time_.deltaTime_ = scaled;
    time_.time_ += scaled;
    ++time_.frameCount_;
    runPendingStarts();

    // 1. Physics steps that are due.
    time_.accumulator_ += scaled;
    const double step = time_.fixedDeltaTime();
    int steps = 0;
    // Runs as many fixed steps as the saved-up time covers and keeps the rest. With a step of
    // 0.02, a frame of 0.05 gives two steps and leaves 0.01 for the next frame.
    while (time_.accumulator_ + stepEpsilon >= step && steps < maxStepsPerFrame) {
        time_.accumulator_ -= step;
        physicsStep();
        ++steps;
    }
    // Drops the debt when the cap was reached and more than a step is still owed. With a step of
    // 0.02, a frame of one second runs ten steps, worth 0.2, and the other 0.8 is discarded
    // instead of burdening later frames.
    if (steps == maxStepsPerFrame && time_.accumulator_ > step) time_.accumulator_ = 0.0;

    // 2. Input.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->sampleInput();

    // 3. Frame callbacks.
    runPendingStarts();
    // Walks by index because a hook may add components, which can reallocate the list and would
    // invalidate iterators. The size is read afresh, so components added on the way are reached
    // too, but hasStarted holds back those not started yet.
    for (size_t i = 0; i < framers_.size(); ++i) {
        Component* c = framers_[i];
        if (c->hasStarted() && c->activeAndEnabled()) c->frame();
    }

    // 4. Routines and delayed calls.
    routines_.resumeDue();
    calls_.runDue();

    // 5. Tweens.
    tweens_->advance(scaled, unscaledSeconds);

    // 6. Late frame.
    runPendingStarts();
    for (size_t i = 0; i < lateFramers_.size(); ++i) {
        Component* c = lateFramers_[i];
        if (c->hasStarted() && c->activeAndEnabled()) c->lateFrame();
    }
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->afterLateFrame();

    // 7. Scene changes and destruction.
    scenes_.advanceBackgroundLoads();
    endOfFrame();
    // Comes after endOfFrame, so objects due for destruction are dealt with in their old scene
    // before the active one is replaced.
    if (scenes_.applyPendingSwitch()) {
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->sceneLoaded(*active_);
    }

    // 8. Render.
    if (!config_.headless)
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->render();
    log_.flush();
}

void Runtime::physicsStep() {
    time_.inPhysicsStep_ = true;
    time_.fixedTime_ += time_.fixedDeltaTime();
    // Starts run within the step too, so a component added by one physics step has started before
    // the next step's walk.
    runPendingStarts();
    for (size_t i = 0; i < steppers_.size(); ++i) {
        Component* c = steppers_[i];
        if (c->hasStarted() && c->activeAndEnabled()) c->physicsStep();
    }
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->simulate(time_.fixedDeltaTime());
    ++time_.stepCount_;
    time_.inPhysicsStep_ = false;
}

void Runtime::advance(double seconds, float frameSeconds) {
    // Rounds to the nearest whole number of frames: one second in frames of 0.3 is 3.33, so three
    // frames run and 0.9 seconds pass.
    const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    advanceFrames(frames, frameSeconds);
}

void Runtime::advanceFrames(int count, float frameSeconds) {
    for (int i = 0; i < count && !quitRequested_; ++i) frame(frameSeconds);
}

// Only queues the object. Without a delay it is marked as pending at once, but still goes at the
// end of the frame; a delay counts in scaled time, so it stretches when the game is slowed.
void Runtime::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) object.markDestroyPending();
    pendingDestroy_.push_back({Ref<GameObject>(&object), time_.time() + std::max(0.0f, delaySeconds)});
}

void Runtime::destroy(Component& component) { pendingRemove_.emplace_back(&component); }

void Runtime::objectDestroyNow(GameObject& object) {
    // Parent and child may both be due in one frame. The parent's pass marks the whole subtree, so
    // the child's own turn ends here and its hooks do not run twice.
    if (object.destroyRequested()) return;
    // Switch off first so components hear switchedOff, then tell them they are going.
    if (object.activeSelf() && object.activeInHierarchy()) object.setActive(false);
    // Gathered before the loop below calls any hook, so hooks that alter the hierarchy cannot
    // disturb the walk.
    std::vector<GameObject*> subtree;
    object.visit(true, [&](const GameObject& o) {
        subtree.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    for (GameObject* o : subtree) {
        o->markDestroyRequested();
        for (const auto& c : o->components()) {
            if (c->removed()) continue;
            // Catches components that still count as switched on after the setActive call above,
            // so each hears switchedOff before destroying.
            if (c->notifiedOn) {
                c->notifiedOn = false;
                c->switchedOff();
            }
            if (c->hasBeenCreated()) c->destroying();
            routines_.stopAll(*c);
            c->markRemoved();
            componentsDirty_ = true;
        }
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->objectDestroyed(*o);
    }
    // Only the top of the subtree is unlinked; the objects below stay attached to it.
    if (object.transform().parent()) {
        auto& siblings = object.transform().parent()->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
        object.transform().parent_ = nullptr;
        object.transform().touched(); // its kept world values were worked out under the old parent
    } else {
        object.scene().removeRoot(&object.transform());
    }
}

// Erases removed components from each list that holds raw pointers. This must happen before their
// owners free them, as the test itself reads the component.
void Runtime::forgetRemovedComponents() {
    if (!componentsDirty_) return;
    const auto gone = [](Component* c) { return c->removed(); };
    std::erase_if(components_, gone);
    std::erase_if(framers_, gone);
    std::erase_if(lateFramers_, gone);
    std::erase_if(steppers_, gone);
    std::erase_if(pendingStart_, [](Component* c) { return c->removed(); });
    componentsDirty_ = false;
}

void Runtime::endOfFrame() {
    bool any = false;
    if (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& d : pendingDestroy_) (d.at <= time_.time() + stepEpsilon ? due : later).push_back(d);
        // Put in place before the hooks run, so a destroy() called from one of them queues for the
        // next endOfFrame and leaves the due list alone.
        pendingDestroy_ = std::move(later);
        for (auto& d : due)
            if (GameObject* o = d.object.get()) {
                objectDestroyNow(*o);
                any = true;
            }
    }
    std::vector<std::pair<GameObject*, Component*>> removedComponents;
    if (!pendingRemove_.empty()) {
        for (auto& r : pendingRemove_) {
            Component* c = r.get();
            if (!c || c->removed()) continue;
            if (c->notifiedOn) {
                c->notifiedOn = false;
                c->switchedOff();
            }
            if (c->hasBeenCreated()) c->destroying();
            routines_.stopAll(*c);
            calls_.cancelAll(*c);
            c->markRemoved();
            componentsDirty_ = true;
            // Freeing waits until forgetRemovedComponents has run, since the lists still point at
            // the component here.
            removedComponents.emplace_back(&c->object(), c);
        }
        pendingRemove_.clear();
    }
    forgetRemovedComponents();
    for (const auto& entry : removedComponents) {
        GameObject* o = entry.first;
        const Component* gone = entry.second;
        if (o->destroyRequested()) continue;
        auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(o->components());
        // Erasing the owning pointer is what frees the component.
        std::erase_if(list, [gone](const std::unique_ptr<Component>& p) { return p.get() == gone; });
    }
    if (any) {
        active_->collectDestroyed();
        persistent_->collectDestroyed();
    }
}

// Moves the whole tree, not just the given object: the walk climbs to the topmost parent and hands
// that one over. A tree already in the persistent scene is left as it is.
void Runtime::markPersistent(GameObject& object) {
    Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    GameObject& top = root->object();
    if (&top.scene() == persistent_.get()) return;
    top.scene().moveTo(top, *persistent_);
}

// Empties the old scene before the new one is built, then frees it by the assignment, so
// references to the old Scene are dead once this returns.
Scene& Runtime::replaceActiveScene(std::string name, int buildIndex) {
    active_->clear();
    active_ = std::make_unique<Scene>(*this, std::move(name), buildIndex);
    return *active_;
}

GameObject* Runtime::find(std::string_view name) const {
    GameObject* found = nullptr;
    visitAll(false, [&](const GameObject& o) {
        if (o.name() == name) found = const_cast<GameObject*>(&o);
        // Asks the walk to go on only while nothing has been found, so the first match is the
        // result.
        return found == nullptr;
    });
    return found;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    visitAll(false, [&](const GameObject& o) {
        if (o.tag() == tag) found = const_cast<GameObject*>(&o);
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    visitAll(false, [&](const GameObject& o) {
        if (o.tag() == tag) out.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    return out;
}

// Passes on the original's world position and rotation, so the copy appears in the same place even
// under a different parent.
GameObject& Runtime::instantiate(const GameObject& original, GameObject* parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

// Copies a tree in passes: objects, then bare components, then fields, and last the creation
// hooks. Each pass relies on the one before being complete for the whole tree.
GameObject& Runtime::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                 GameObject* parent) {
    std::unordered_map<const Object*, Object*> copies;
    std::vector<std::pair<const Component*, Component*>> made;
    Scene& into = parent ? parent->scene() : *active_;

    // Objects first (with their own active flags, before any component exists), then components.
    std::function<GameObject&(const GameObject&, GameObject*)> cloneObject = [&](const GameObject& src,
                                                                                 GameObject* under) -> GameObject& {
        GameObject& dst = into.createObject(src.name(), under);
        dst.setTag(src.tag());
        dst.setLayer(src.layer());
        dst.setStatic(src.isStatic());
        dst.setActive(src.activeSelf());
        dst.transform().setLocalPosition(src.transform().localPosition());
        dst.transform().setLocalRotation(src.transform().localRotation());
        // Angles are copied as well where the source keeps them, because a quaternion cannot tell
        // a turn of 370 degrees from one of 10.
        if (src.transform().hasKeptEuler_) dst.transform().setLocalEulerAngles(src.transform().localEulerAngles());
        dst.transform().setLocalScale(src.transform().localScale());
        copies[&src] = &dst;
        for (const Transform* c : src.transform().children()) cloneObject(c->object(), &dst);
        return dst;
    };
    GameObject& root = cloneObject(original, parent);
    // Replaces the local pose copied for the root. The children were given local values, so they
    // follow it.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);

    original.visit(true, [&](const GameObject& src) {
        auto* dst = static_cast<GameObject*>(copies[&src]);
        for (const auto& c : src.components()) {
            if (c->removed()) continue;
            // Added without its creation hooks, which must wait until the fields are filled in.
            Component& copy = dst->addComponentUncreated(c->typeInfo());
            copy.setEnabledQuietly(c->enabled());
            copies[c.get()] = &copy;
            made.emplace_back(c.get(), &copy);
        }
        return true;
    });
    // Redirects references within the copied tree to the copies and leaves others alone. If a
    // component points at a child of the original, its copy points at the copied child, but a
    // reference to an object elsewhere stays shared.
    const RefRemap remap = [&](Object* o) -> Object* {
        auto it = copies.find(o);
        return it == copies.end() ? o : it->second;
    };
    for (const auto& pair : made) {
        const Component* src = pair.first;
        Component* dst = pair.second;
        src->typeInfo().forEachField([&](const FieldInfo& f) { f.copy(*dst, *src, remap); });
    }
    // Runs last, so that created() on any copy finds the fields of all the copies already set.
    for (const auto& pair : made) finishCreation(*pair.second);
    return root;
}

} // namespace dig
