#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/DelayedCalls.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"

namespace dig {

/// What a runtime is started with.
struct RuntimeConfig {
    std::filesystem::path assetsDir;     ///< root of scenes/ and prefabs/; empty for scenes built in code
    std::filesystem::path dataDir;       ///< where prefs.sqlite lives; empty keeps the store in memory only
    float fixedStep = 0.02f;             ///< physics step, seconds of scaled time
    std::uint64_t seed = 1;              ///< random seed
    bool headless = true;                ///< no window, no audio device
    bool logToStdout = false;
    bool captureLog = false;             ///< keep log lines in memory (tests)
    std::filesystem::path logFile;       ///< also append the log here, from the first line (empty: no file)
    bool logTimes = false;               ///< prefix each line with the game time in seconds
};

/// Owns everything of one run of the game: scenes, time, routines, tweens, the store and the services.
/// Not copyable; one runtime is "current" at a time (the most recently made one that is still alive).
class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime that is running now, or nullptr.
    [[nodiscard]] static Runtime* current();

    [[nodiscard]] const RuntimeConfig& config() const { return config_; }
    [[nodiscard]] Log& log() { return log_; }
    /// False when `RuntimeConfig::logFile` was asked for and could not be opened.
    [[nodiscard]] bool logFileOpen() const { return logFileOpen_; }
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] RoutineScheduler& routines() { return routines_; }
    [[nodiscard]] DelayedCalls& calls() { return calls_; }
    [[nodiscard]] TweenEngine& tweens() { return *tweens_; }
    [[nodiscard]] KeyValueStore& store() { return *store_; }
    [[nodiscard]] SceneManager& scenes() { return scenes_; }
    [[nodiscard]] Scene& activeScene() { return *active_; }
    [[nodiscard]] Scene& persistentScene() { return *persistent_; }

    /// Runs one frame after `unscaledSeconds` of real time (see the frame order in docs/ARCHITECTURE.md).
    void frame(float unscaledSeconds);
    /// Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void advance(double seconds, float frameSeconds = 1.0f / 60.0f);
    void advanceFrames(int count, float frameSeconds = 1.0f / 60.0f);

    /// Destroys an object (and its children) at the end of this frame, or after `delaySeconds` of game time.
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    /// Removes one component at the end of this frame.
    void destroy(Component& component);
    /// Keeps a root object (and its children) alive across scene switches.
    void markPersistent(GameObject& object);
    /// Copies an object with its components and children, at a world pose, as a root or under `parent`.
    GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Searches over the active and the persistent scene (active objects only, hierarchy order).
    [[nodiscard]] GameObject* find(std::string_view name) const;
    [[nodiscard]] GameObject* findWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T> [[nodiscard]] T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        visitAll(includeInactive, [&](const GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> [[nodiscard]] std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        visitAll(includeInactive, [&](const GameObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class F> void visitAll(bool includeInactive, F&& f) const {
        if (active_ && !active_->visit(includeInactive, f)) return;
        if (persistent_) persistent_->visit(includeInactive, f);
    }

    /// A service of type T, made on first use (T must take Runtime& in its constructor).
    template <class T> T& service() {
        auto it = serviceIndex_.find(std::type_index(typeid(T)));
        if (it != serviceIndex_.end()) return static_cast<T&>(*services_[it->second]);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        serviceIndex_.emplace(std::type_index(typeid(T)), services_.size());
        services_.push_back(std::move(made));
        return ref;
    }
    /// A service of type T if one was made, else nullptr.
    template <class T> [[nodiscard]] T* findService() const {
        auto it = serviceIndex_.find(std::type_index(typeid(T)));
        return it == serviceIndex_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Service>>& services() const { return services_; }

    /// Asks the app loop to end after this frame (the store flushes).
    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

    // Bookkeeping used by objects, components and the scene manager.
    void componentAdded(Component& c);
    /// Tells a component it is switched on or off when that changed. A component whose created() has not
    /// run yet hears nothing (a created() elsewhere may switch objects on while a scene is being built).
    void componentActivityChanged(Component& c);
    /// Runs created(), then tells the component whether it is switched on.
    void finishCreation(Component& c);
    void objectDestroyNow(GameObject& object);
    /// Drops removed components from the update lists (before they are freed).
    void forgetRemovedComponents();
    /// Replaces the active scene with a fresh empty one (the old one is destroyed at once).
    Scene& replaceActiveScene(std::string name, int buildIndex);
    /// Every live component, in creation order (entries may be null after removal).
    [[nodiscard]] const std::vector<Component*>& allComponents() const { return components_; }

private:
    void runPendingStarts();
    void physicsStep();
    void endOfFrame();
    void compactComponents();

    RuntimeConfig config_;
    Runtime* previous_ = nullptr;
    Log log_;
    Time time_;
    Random random_;
    RoutineScheduler routines_;
    DelayedCalls calls_;
    std::unique_ptr<TweenEngine> tweens_;
    std::unique_ptr<KeyValueStore> store_;
    SceneManager scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, size_t> serviceIndex_;
    std::vector<Component*> components_;
    // The components whose type has a frame, lateFrame or physicsStep of its own.
    std::vector<Component*> framers_, lateFramers_, steppers_;
    std::vector<Component*> pendingStart_;
    struct PendingDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<Ref<Component>> pendingRemove_;
    bool componentsDirty_ = false;
    bool quitRequested_ = false;
    bool logFileOpen_ = true;
};

} // namespace dig
