#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dig {

/// Writes a log line when a machine (a body, or a static object) enters or leaves the trigger on its object:
/// "<message>: <object> entered at step <n>" and "... left at step <n>". A body with several colliders counts
/// once: it enters with its first collider and leaves with its last. For sample scenes and checks.
class TriggerLogger : public Component {
public:
    std::string message = "trigger";
    bool logExits = true;

    void triggerEntered(Collider& other) override;
    void triggerExited(Collider& other) override;

private:
    struct Inside {
        Ref<GameObject> who;
        int colliders = 0;
    };
    [[nodiscard]] static GameObject& whoOf(const Collider& c);
    void note(const GameObject& who, const char* what);
    std::vector<Inside> inside_;
};

} // namespace dig
