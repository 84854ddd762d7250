#pragma once
// Natural breaks: a solid cut into Voronoi cells around random seed points.
#include <cstdint>
#include <vector>

#include "Piece.h"

namespace fracture {

struct VoronoiShape {
    enum class Kind { Box, Cylinder } kind = Kind::Box;
    Box bounds;                ///< the box, or the cylinder's bounding box (axis vertical through its centre)
    int cells = 100;           ///< number of chunks before openings are cut out
    std::vector<Box> openings; ///< doorways and windows: no chunk is left inside
};

/// Cuts the shape into cells; seeds come from `seed`, so the same seed gives the same chunks. Neighbours
/// carry the areas of the shared faces.
std::vector<Piece> voronoiCut(const VoronoiShape& shape, std::uint64_t seed);

} // namespace fracture
