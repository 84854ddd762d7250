#pragma once
// One chunk of a structure as the fracture tool makes it: a convex solid in the structure's own space.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace fracture {

struct Contact {
    int other = 0;     ///< index of the neighbour piece
    double area = 0.0; ///< square metres of the face they share
};

struct Piece {
    std::vector<glm::dvec3> vertices;    ///< corners, structure space, metres
    std::vector<std::vector<int>> faces; ///< corner indices per face, counter-clockwise seen from outside
    glm::dvec3 centre{0.0};              ///< centroid
    double volume = 0.0;                 ///< cubic metres
    bool support = false;                ///< touches the ground
    bool box = false;                    ///< an axis-aligned box: collides as a box, far cheaper than a hull
    std::vector<Contact> neighbours;
};

/// Uniform numbers from a seed, the same on every machine (no library distribution in between).
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    /// Uniform in [0, 1).
    double next() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t state_;
};

/// An axis-aligned box, structure space.
struct Box {
    glm::dvec3 min{0.0}, max{0.0};
    [[nodiscard]] bool contains(glm::dvec3 p) const {
        return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y && p.z > min.z && p.z < max.z;
    }
};

/// A box as a piece with its six faces.
Piece boxPiece(const Box& b);
/// Neighbours of axis-aligned box pieces: boxes whose faces touch, with the area of the overlap.
void linkTouchingBoxes(std::vector<Piece>& pieces, double tolerance = 1e-6);
/// Marks pieces with a corner at or below `groundY` as support pieces.
void markGroundSupport(std::vector<Piece>& pieces, double groundY, double tolerance = 1e-4);
/// Keeps only the pieces connected to a support piece (an island without one would fall at once).
void dropUnsupportedIslands(std::vector<Piece>& pieces);

} // namespace fracture
