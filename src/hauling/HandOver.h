#pragma once
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/fwd.h"

namespace dig {

// The steps every hand-over between machines is made of. An empty reference, or a machine without a
// vehicle controller, is skipped with one log line.
namespace handover {

/// Turns the 'driver may control' switch of the vehicle on `vehicle` on or off.
void setDriving(const Component& owner, GameObject* vehicle, bool on, std::string_view field);
void setDriving(const Component& owner, const Ref<GameObject>& vehicle, bool on, std::string_view field);
/// Points the scene's follow camera at `target`.
void followCameraTo(const Component& owner, const Ref<GameObject>& target, std::string_view field);
/// Switches the first child of `vehicle` on or off (the meaning of that child is scene data).
void switchFirstChild(const Component& owner, GameObject* vehicle, bool on, std::string_view field);

} // namespace handover
} // namespace dig
