#pragma once
#include <string_view>

#include "platform/core/fwd.h"

namespace dig::vehicles {

// Hand-over steps on another machine. A missing vehicle, controller or body is logged and skipped.

/// Sets the 'driver may control' switch of the vehicle controller on `vehicle`.
void setDriverControl(const Component& owner, GameObject* vehicle, bool on, std::string_view what);
/// Makes the rigid body on `vehicle` kinematic or not.
void setKinematic(const Component& owner, GameObject* vehicle, bool on, std::string_view what);
/// Points the scene's follow camera at `anchor`.
void followWithCamera(const Component& owner, GameObject* anchor);
/// Points the scene's free-look camera rig at `target`.
void lookWithRig(const Component& owner, GameObject* target);

} // namespace dig::vehicles
