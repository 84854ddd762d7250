#pragma once
#include "platform/core/Component.h"

namespace dig {

/// On each load a crane lifts: in level 3 the load vanishes when it hits "Destroyer"; in level 1 it reports
/// the task done when it enters "Final". Names are compared, not tags.
class PickObjects : public Component {
public:
    void collisionEntered(const Collision& contact) override;
    void triggerEntered(Collider& other) override;
};

} // namespace dig
