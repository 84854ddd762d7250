#pragma once
#include <array>
#include <cstdint>

namespace dig {

/// Which collision layers touch which. An object's layer (GameObject::layer, 0..31) selects its row;
/// every pair collides unless it was switched off. Symmetric by construction.
class LayerMatrix {
public:
    static constexpr int layerCount = 32;

    LayerMatrix() { rows_.fill(~0u); }
    /// Lets layers a and b touch (or not); out-of-range layers are ignored.
    void set(int a, int b, bool collide);
    /// True when objects on layers a and b may touch; layers outside 0..31 read as layer 0.
    [[nodiscard]] bool collides(int a, int b) const { return (rows_[clamp(a)] >> clamp(b)) & 1u; }
    /// Bit mask of the layers that layer a touches.
    [[nodiscard]] std::uint32_t mask(int a) const { return rows_[clamp(a)]; }
    void reset() { rows_.fill(~0u); }

private:
    static int clamp(int layer) { return layer >= 0 && layer < layerCount ? layer : 0; }
    std::array<std::uint32_t, layerCount> rows_{};
};

} // namespace dig
