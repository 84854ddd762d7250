#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/data/FieldTraits.h"

namespace dig {

/// One wheel of a VehicleController, as scene data gives it.
struct VehicleWheel {
    glm::vec3 position{0.0f};          ///< where the suspension meets the body, vehicle-local units
    float radius = 0.4f;               ///< metres
    float suspensionRestLength = 0.3f; ///< metres of suspension below `position` when unloaded
    bool steer = false;                ///< turned by the steering axis
    bool drive = false;                ///< driven by the throttle (a tracked vehicle drives every wheel)
    Ref<GameObject> visual;            ///< optional model placed and turned like the wheel
};

/// Scene data: {"position": [x, y, z], "radius": r, "suspensionRestLength": l, "steer": b, "drive": b,
/// "visual": object path}; every key is optional.
template <> struct FieldTraits<VehicleWheel> {
    static constexpr const char* kind = "wheel";
    static void read(VehicleWheel& v, const nlohmann::json& j, ReadContext& c);
    static nlohmann::json write(const VehicleWheel& v);
    static bool assign(VehicleWheel&, const Value&) { return false; }
    static void copy(VehicleWheel& d, const VehicleWheel& s, const RefRemap& remap);
    static int empty(const VehicleWheel&) { return 0; }
};

} // namespace dig
