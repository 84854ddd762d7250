#include "BrickLayout.h"

#include <algorithm>
#include <cmath>

namespace fracture {

namespace {
// Pieces of brick thinner than this (m) are left out rather than kept as slivers.
constexpr double kMinPiece = 0.06;

// The parts of `brick` outside `hole` along one horizontal axis, when the hole spans the brick's course.
void cutAround(const Box& brick, const Box& hole, int axis, std::vector<Box>& out) {
    Box left = brick, right = brick;
    left.max[axis] = std::min(brick.max[axis], hole.min[axis]);
    right.min[axis] = std::max(brick.min[axis], hole.max[axis]);
    if (left.max[axis] - left.min[axis] >= kMinPiece) out.push_back(left);
    if (right.max[axis] - right.min[axis] >= kMinPiece) out.push_back(right);
}

bool overlaps(const Box& a, const Box& b) {
    for (int i = 0; i < 3; ++i)
        if (a.max[i] <= b.min[i] + 1e-9 || b.max[i] <= a.min[i] + 1e-9) return false;
    return true;
}
} // namespace

std::vector<Box> layBricks(const BrickPattern& pattern) {
    std::vector<Box> bricks;
    for (const BrickWall& w : pattern.walls) {
        const int along = w.alongZ ? 2 : 0;
        const int across = w.alongZ ? 0 : 2;
        const int courses = std::max(1, static_cast<int>(std::lround(w.height / pattern.courseHeight)));
        for (int k = 0; k < courses; ++k) {
            const bool shifted = (k % 2 == 1) != w.shiftFirstCourse;
            double s = 0.0;
            while (s < w.length - 1e-9) {
                const double len = (s == 0.0 && shifted) ? pattern.brickLength * 0.5 : pattern.brickLength;
                const double e = std::min(w.length, s + len);
                Box b;
                b.min = w.start;
                b.max = w.start;
                b.min[along] += s;
                b.max[along] += e;
                b.min[across] -= w.thickness * 0.5;
                b.max[across] += w.thickness * 0.5;
                b.min.y += k * pattern.courseHeight;
                b.max.y += (k + 1) * pattern.courseHeight;
                if (e - s >= kMinPiece) bricks.push_back(b);
                s = e;
            }
        }
    }
    // Openings: bricks in them go, bricks reaching into them are cut back to the opening's side.
    for (const Box& hole : pattern.openings) {
        std::vector<Box> kept;
        for (const Box& b : bricks) {
            if (!overlaps(b, hole)) {
                kept.push_back(b);
                continue;
            }
            const bool spansCourse = hole.min.y <= b.min.y + 1e-9 && hole.max.y >= b.max.y - 1e-9;
            if (!spansCourse) continue;
            const double dx = b.max.x - b.min.x, dz = b.max.z - b.min.z;
            cutAround(b, hole, dx >= dz ? 0 : 2, kept);
        }
        bricks = std::move(kept);
    }
    bricks.insert(bricks.end(), pattern.extraBoxes.begin(), pattern.extraBoxes.end());
    return bricks;
}

} // namespace fracture
