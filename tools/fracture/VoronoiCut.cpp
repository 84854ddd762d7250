#include "VoronoiCut.h"

#include <cmath>
#include <map>

#include <voro++/voro++.hh>

namespace fracture {

namespace {
// Spacing of the seeds that fill an opening, as a share of the mean cell size: close enough that the
// opening's cells take its shape.
constexpr double kOpeningSeedSpacing = 0.45;
// Shared faces smaller than this (m²) are slivers from rounding, not contacts.
constexpr double kMinContactArea = 1e-4;

bool insideShape(const VoronoiShape& s, glm::dvec3 p) {
    if (s.kind == VoronoiShape::Kind::Box) return true;
    const glm::dvec3 c = (s.bounds.min + s.bounds.max) * 0.5;
    const double r = 0.5 * std::min(s.bounds.max.x - s.bounds.min.x, s.bounds.max.z - s.bounds.min.z);
    const double dx = p.x - c.x, dz = p.z - c.z;
    return dx * dx + dz * dz < r * r;
}

bool inOpening(const VoronoiShape& s, glm::dvec3 p) {
    for (const Box& o : s.openings)
        if (o.contains(p)) return true;
    return false;
}
} // namespace

std::vector<Piece> voronoiCut(const VoronoiShape& shape, std::uint64_t seed) {
    const Box& b = shape.bounds;
    const glm::dvec3 size = b.max - b.min;
    const double solid = shape.kind == VoronoiShape::Kind::Cylinder ? size.x * size.z * M_PI / 4.0 * size.y
                                                                    : size.x * size.y * size.z;
    const double cellSize = std::cbrt(solid / std::max(shape.cells, 1));
    const int blocks = std::max(1, static_cast<int>(std::cbrt(shape.cells / 5.0)));
    voro::container con(b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z, blocks, blocks * 2, blocks,
                        false, false, false, 8);
    const glm::dvec3 centre = (b.min + b.max) * 0.5;
    voro::wall_cylinder wall(centre.x, centre.y, centre.z, 0.0, 1.0, 0.0, 0.5 * std::min(size.x, size.z));
    if (shape.kind == VoronoiShape::Kind::Cylinder) con.add_wall(wall);

    // Seeds: the chunks' own at random, then a fine grid in each opening whose cells are thrown away.
    SeededRandom random(seed);
    int id = 0;
    std::vector<bool> isVoid;
    while (id < shape.cells) {
        // One draw a statement: compilers order the arguments of a call differently. z, y, x is the
        // order the committed structures were cut in.
        const double z = random.range(b.min.z, b.max.z);
        const double y = random.range(b.min.y, b.max.y);
        const double x = random.range(b.min.x, b.max.x);
        const glm::dvec3 p(x, y, z);
        if (!insideShape(shape, p) || inOpening(shape, p)) continue;
        con.put(id++, p.x, p.y, p.z);
        isVoid.push_back(false);
    }
    const double step = cellSize * kOpeningSeedSpacing;
    for (const Box& o : shape.openings)
        for (double x = o.min.x + step * 0.5; x < o.max.x; x += step)
            for (double y = o.min.y + step * 0.5; y < o.max.y; y += step)
                for (double z = o.min.z + step * 0.5; z < o.max.z; z += step) {
                    const glm::dvec3 p(x, y, z);
                    if (!insideShape(shape, p) || p.x <= b.min.x || p.x >= b.max.x || p.y <= b.min.y ||
                        p.y >= b.max.y || p.z <= b.min.z || p.z >= b.max.z)
                        continue;
                    con.put(id++, p.x, p.y, p.z);
                    isVoid.push_back(true);
                }

    // Cells in seed order, so the chunk numbering does not depend on voro++'s block layout.
    struct Cell {
        Piece piece;
        std::vector<int> neighbourIds;
        std::vector<double> areas;
    };
    std::map<int, Cell> cells;
    voro::c_loop_all loop(con);
    voro::voronoicell_neighbor c;
    if (loop.start()) do {
            const int pid = loop.pid();
            if (isVoid[static_cast<size_t>(pid)] || !con.compute_cell(c, loop)) continue;
            double x, y, z;
            loop.pos(x, y, z);
            Cell cell;
            std::vector<double> v;
            c.vertices(x, y, z, v);
            for (size_t i = 0; i + 2 < v.size(); i += 3)
                cell.piece.vertices.emplace_back(v[i], v[i + 1], v[i + 2]);
            std::vector<int> fv;
            c.face_vertices(fv);
            for (size_t i = 0; i < fv.size();) {
                const int n = fv[i++];
                std::vector<int> face(fv.begin() + static_cast<long>(i),
                                      fv.begin() + static_cast<long>(i) + n);
                i += static_cast<size_t>(n);
                cell.piece.faces.push_back(std::move(face));
            }
            c.neighbors(cell.neighbourIds);
            c.face_areas(cell.areas);
            double cx, cy, cz;
            c.centroid(cx, cy, cz);
            cell.piece.centre = glm::dvec3(x + cx, y + cy, z + cz);
            cell.piece.volume = c.volume();
            cells.emplace(pid, std::move(cell));
        } while (loop.inc());

    std::map<int, int> indexOf;
    std::vector<Piece> pieces;
    for (auto& [pid, cell] : cells) {
        indexOf[pid] = static_cast<int>(pieces.size());
        pieces.push_back(cell.piece);
    }
    // One area per pair, seen from the lower seed, written to both sides.
    for (auto& [pid, cell] : cells)
        for (size_t f = 0; f < cell.neighbourIds.size(); ++f) {
            const int other = cell.neighbourIds[f];
            if (other <= pid || !indexOf.count(other) || cell.areas[f] < kMinContactArea) continue;
            const int a = indexOf[pid], bIndex = indexOf[other];
            pieces[static_cast<size_t>(a)].neighbours.push_back({bIndex, cell.areas[f]});
            pieces[static_cast<size_t>(bIndex)].neighbours.push_back({a, cell.areas[f]});
        }
    return pieces;
}

} // namespace fracture
