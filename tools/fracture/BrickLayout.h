#pragma once
// Walls of bricks in running bond: each brick a chunk, every other course shifted by half a brick.
#include <vector>

#include "Piece.h"

namespace fracture {

/// One straight wall: along x or along z from `start`, standing on start.y.
struct BrickWall {
    glm::dvec3 start{0.0};
    bool alongZ = false;
    double length = 4.0;
    double height = 2.0;
    double thickness = 0.3;
    bool shiftFirstCourse = false; ///< starts with a half brick (walls meeting at a corner alternate)
};

struct BrickPattern {
    double brickLength = 0.5;
    double courseHeight = 0.25;
    std::vector<BrickWall> walls;
    std::vector<Box> openings;   ///< doorways and windows; their edges should fall on course lines
    std::vector<Box> extraBoxes; ///< beams and roof boards laid as they are
};

/// The bricks of every wall (cut back where they reach into an opening) and the extra boxes.
std::vector<Box> layBricks(const BrickPattern& pattern);

} // namespace fracture
