#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/data/FieldTraits.h"

namespace dig {

/// Two collision layers (0..31) that never touch each other.
struct LayerPair {
    int a = 0;
    int b = 0;
};

/// Scene data: [a, b].
template <> struct FieldTraits<LayerPair> {
    static constexpr const char* kind = "layerPair";
    static void read(LayerPair& v, const nlohmann::json& j, ReadContext& c);
    static nlohmann::json write(const LayerPair& v) { return nlohmann::json::array({v.a, v.b}); }
    static bool assign(LayerPair&, const Value&) { return false; }
    static void copy(LayerPair& d, const LayerPair& s, const RefRemap&) { d = s; }
    static int empty(const LayerPair&) { return 0; }
};

/// The physics world's settings, as a scene gives them: gravity and the layer pairs that do not collide
/// (every other pair does). Put one in a scene; it takes effect when it is switched on.
class PhysicsSettings : public Component {
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; ///< m/s²
    std::vector<LayerPair> ignoredLayerPairs;

    void switchedOn() override;
    /// Hands the settings to the physics world again (after code changed them).
    void apply();
};

} // namespace dig
