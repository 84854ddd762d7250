/*
 * Makes box pieces and works out which pieces hold together and stand on the ground. Contacts and
 * support flags must both be set before unsupported islands are dropped, because that step walks
 * the contacts outward from the support pieces. A contact names its neighbour by position in the
 * vector, so reordering or removing pieces means renumbering the contacts.
 */
#include "Piece.h"

#include <algorithm>
#include <queue>

namespace fracture {

Piece boxPiece(const Box& b) {
    Piece p;
    const glm::dvec3 lo = b.min, hi = b.max;
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    for (int i = 0; i < 8; ++i)
        p.vertices.emplace_back((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    // Corner order gives each face an outward normal: 0, 4, 6, 2 is the low x side, and its normal
    // points to negative x.
    p.faces = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    p.centre = (lo + hi) * 0.5;
    const glm::dvec3 size = hi - lo;
    p.volume = size.x * size.y * size.z;
    p.box = true;
    return p;
}

namespace {
Box boundsOf(const Piece& p) {
    Box b{p.vertices.front(), p.vertices.front()};
    for (const glm::dvec3& v : p.vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}
} // namespace

// Tests each pair once and records the contact on both pieces, so links are symmetric. It sees
// only bounds, so a piece that is not an axis-aligned box could be linked across empty space.
void linkTouchingBoxes(std::vector<Piece>& pieces, double tolerance) {
    std::vector<Box> boxes;
    for (const Piece& p : pieces)
        boxes.push_back(boundsOf(p));
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            for (int axis = 0; axis < 3; ++axis) {
                const bool touches = std::abs(a.max[axis] - b.min[axis]) < tolerance ||
                                     std::abs(b.max[axis] - a.min[axis]) < tolerance;
                if (!touches) continue;
                double area = 1.0;
                for (int other = 0; other < 3; ++other) {
                    if (other == axis) continue;
                    // Two 0.5 by 0.3 bricks stacked with a half-brick shift share 0.25 * 0.3 =
                    // 0.075. Boxes meeting only at an edge or corner get 0 and no link.
                    area *= std::max(0.0, std::min(a.max[other], b.max[other]) -
                                              std::max(a.min[other], b.min[other]));
                }
                if (area > tolerance) {
                    pieces[i].neighbours.push_back({static_cast<int>(j), area});
                    pieces[j].neighbours.push_back({static_cast<int>(i), area});
                }
                // Boxes that meet on this axis barely overlap along it, so the other axes have no
                // real contact to add, and stopping keeps the pair from being linked twice.
                break;
            }
        }
}

void markGroundSupport(std::vector<Piece>& pieces, double groundY, double tolerance) {
    for (Piece& p : pieces)
        p.support = std::any_of(p.vertices.begin(), p.vertices.end(),
                                [&](const glm::dvec3& v) { return v.y <= groundY + tolerance; });
}

// Flood fill from all support pieces at once. With no support piece nothing is reached and the
// vector ends up empty.
void dropUnsupportedIslands(std::vector<Piece>& pieces) {
    std::vector<bool> reached(pieces.size(), false);
    std::queue<int> open;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].support) {
            reached[i] = true;
            open.push(static_cast<int>(i));
        }
    while (!open.empty()) {
        const int i = open.front();
        open.pop();
        for (const Contact& c : pieces[static_cast<size_t>(i)].neighbours)
            if (!reached[static_cast<size_t>(c.other)]) {
                reached[static_cast<size_t>(c.other)] = true;
                open.push(c.other);
            }
    }
    // Old position to new, -1 for dropped: if piece 1 of three goes, this holds 0, -1, 1, and a
    // contact to 2 becomes a contact to 1.
    std::vector<int> newIndex(pieces.size(), -1);
    std::vector<Piece> kept;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (reached[i]) {
            newIndex[i] = static_cast<int>(kept.size());
            kept.push_back(std::move(pieces[i]));
        }
    for (Piece& p : kept) {
        std::vector<Contact> links;
        for (const Contact& c : p.neighbours)
            if (newIndex[static_cast<size_t>(c.other)] >= 0)
                links.push_back({newIndex[static_cast<size_t>(c.other)], c.area});
        p.neighbours = std::move(links);
    }
    pieces = std::move(kept);
}

} // namespace fracture
