#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"

namespace dig {

/// On each load a crane lifts: in level 3 the load vanishes when it hits "Destroyer"; in level 1 it reports
/// the task done when it enters "Final", and the audio source on its object plays the load settling there.
/// Names are compared, not tags.
class PickObjects : public Component {
public:
    void collisionEntered(const Collision& contact) override;
    void triggerEntered(Collider& other) override;

private:
    ReportOnce report_;
};

} // namespace dig
