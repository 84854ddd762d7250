#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// A lift for an object named "UpComing": while it is inside the trigger and at a local height of 8 or
/// more, it rises at 10 units per second.
class CollisionDetector : public Component {
public:
    void triggerEntered(Collider& other) override;
    void triggerStayed(Collider& other) override;
    void triggerExited(Collider& other) override;
    void frame() override;

    [[nodiscard]] bool lifting() const { return moveUp; }

private:
    void inside(GameObject& other);

    bool moveUp = false;
    Ref<GameObject> upCommingObject;
};

} // namespace dig
