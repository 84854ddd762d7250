#pragma once
#include "platform/render/TexturePatterns.h"

namespace dig {

/// The next smaller mip level of a picture: half the size on each side (at least 1), every pixel the mean
/// of the 2 × 2 it covers (an odd last row or column is left out, like GL's own box filter). Made here because
/// the driver's own mip generation costs a software renderer a long first frame.
[[nodiscard]] Pixels halved(const Pixels& p);

} // namespace dig
