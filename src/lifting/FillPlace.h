#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/EventList.h"

namespace dig {

/// A place the pump pours into (scene glue for the pump's MissionDone): the first collider to enter its
/// trigger shows its concrete and fires `filled`, once.
class FillPlace : public Component {
public:
    Ref<GameObject> concrete; ///< shown once filled
    EventList filled;         ///< fired once, when filled

    void triggerEntered(Collider& other) override;

    [[nodiscard]] bool isFilled() const { return done_; }

private:
    bool done_ = false;
};

} // namespace dig
