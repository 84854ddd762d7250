#pragma once
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Service.h"

namespace dig {

/// Pointers (mouse and fingers) in reference-layout pixels. The window or an input script reports
/// downs, moves and ups. Listeners (the user interface, then the camera rig...) are asked in order of
/// priority when a pointer goes down; the first that takes it gets that pointer's moves and its up.
class PointerInput : public Service {
public:
    enum class Phase { Down, Move, Up };
    /// Returns true when the listener takes the pointer (on Down) or keeps following it.
    using Handler = std::function<bool(Phase, int pointerId, glm::vec2 position)>;

    explicit PointerInput(Runtime& runtime) : Service(runtime) {}

    void down(int pointerId, glm::vec2 position);
    void move(int pointerId, glm::vec2 position);
    void up(int pointerId, glm::vec2 position);
    /// Pointers now on the screen, by id.
    [[nodiscard]] const std::map<int, glm::vec2>& active() const { return active_; }
    /// Adds a listener; lower priorities are asked first (the user interface uses 0). Returns its id.
    int addHandler(int priority, Handler h);
    void removeHandler(int id);

private:
    struct Listener {
        int id;
        int priority;
        Handler handler;
    };
    Listener* find(int id);
    std::map<int, glm::vec2> active_;
    std::map<int, int> owner_; // pointer id -> listener id
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

} // namespace dig
