/*
 * Switches a pair of layers by writing its bit in both rows; for a layer with itself both writes
 * coincide.
 */
#include "platform/physics/LayerMatrix.h"

namespace dig {

void LayerMatrix::set(int a, int b, bool collide) {
    if (a < 0 || a >= layerCount || b < 0 || b >= layerCount) return;
    const auto bitA = 1u << a;
    const auto bitB = 1u << b;
    if (collide) {
        rows_[a] |= bitB;
        rows_[b] |= bitA;
    } else {
        rows_[a] &= ~bitB;
        rows_[b] &= ~bitA;
    }
}

} // namespace dig
