#pragma once
#include <string>

#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/EventList.h"

namespace dig {

class RigidBody;

/// A parking goal: a trigger that fires `completion` the first time an object tagged `Tag` enters it, with a
/// chime on its own audio source, and (when `fixrigidbody`) freezes the vehicle's body on every such entry.
class GenericParking : public Component {
public:
    EventList completion;      ///< fired once, on the first matching entry
    std::string Tag;           ///< tag the entering object must carry
    bool fixrigidbody = false; ///< make `car` kinematic on arrival
    Ref<RigidBody> car;        ///< the vehicle's body
    Ref<GameObject> player;    ///< carried for the scene; unused
    Ref<GameObject> levelPos;  ///< carried for the scene; unused

    void triggerEntered(Collider& other) override;

    [[nodiscard]] bool hasBeenReached() const { return reached; }

private:
    bool reached = false;
    ReportOnce report_;
};

} // namespace dig
