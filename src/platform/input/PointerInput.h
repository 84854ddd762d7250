#pragma once
#include <functional>
#include <map>

#include <glm/glm.hpp>

#include "platform/core/Service.h"

namespace dig {

/// Pointers (mouse and fingers) in reference-layout pixels. The window or an input script reports
/// downs, moves and ups; whoever hit-tests the user interface subscribes with setHandler.
class PointerInput : public Service {
public:
    enum class Phase { Down, Move, Up };
    using Handler = std::function<void(Phase, int pointerId, glm::vec2 position)>;

    explicit PointerInput(Runtime& runtime) : Service(runtime) {}

    void down(int pointerId, glm::vec2 position) { report(Phase::Down, pointerId, position); }
    void move(int pointerId, glm::vec2 position) { report(Phase::Move, pointerId, position); }
    void up(int pointerId, glm::vec2 position) { report(Phase::Up, pointerId, position); }
    /// Pointers now on the screen, by id.
    [[nodiscard]] const std::map<int, glm::vec2>& active() const { return active_; }
    void setHandler(Handler h) { handler_ = std::move(h); }

private:
    void report(Phase phase, int pointerId, glm::vec2 position);
    std::map<int, glm::vec2> active_;
    Handler handler_;
};

} // namespace dig
