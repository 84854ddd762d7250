/*
 * Writes cut pieces as two JSON documents: a mesh file and a prefab that refers to its meshes by
 * name after a "#". Each piece goes through face orientation and shrinking once, then into two
 * meshes: its own, relative to its centre, and the joined "whole" in structure space. The prefab
 * gives each chunk a renderer, collider, body and list of adjacent chunks. Chunk names come from
 * positions in the vector, so the contact indices must match that order.
 */
#include "StructureFiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fracture {

namespace {
// Corners are written to a tenth of a millimetre: enough for the eye and the physics, and small files.
double rounded(double v) {
    // 0.12345678 becomes 1234.5678, rounds to 1235 and is written as 0.1235.
    const double r = std::round(v * 10000.0) / 10000.0;
    // -0.00001 rounds to negative zero, which compares equal to 0.0 and is replaced by the
    // positive one.
    return r == 0.0 ? 0.0 : r; // no "-0"
}
nlohmann::json vec(glm::dvec3 v) {
    return {rounded(v.x), rounded(v.y), rounded(v.z)};
}

// Sums the cross products of a triangle fan from the first corner. The result is not unit length:
// it is twice the face's area, so callers that need a direction must normalise it.
glm::dvec3 faceNormal(const Piece& p, const std::vector<int>& f) {
    glm::dvec3 n(0.0);
    const glm::dvec3& o = p.vertices[static_cast<size_t>(f[0])];
    for (size_t i = 1; i + 1 < f.size(); ++i)
        n += glm::cross(p.vertices[static_cast<size_t>(f[i])] - o,
                        p.vertices[static_cast<size_t>(f[i + 1])] - o);
    return n;
}

// Faces turned so that they run counter-clockwise seen from outside.
std::vector<std::vector<int>> outwardFaces(const Piece& p) {
    // A face with fewer than three corners has no normal and is dropped.
    std::vector<std::vector<int>> faces;
    for (const std::vector<int>& f : p.faces) {
        if (f.size() < 3) continue;
        glm::dvec3 mid(0.0);
        for (int i : f)
            mid += p.vertices[static_cast<size_t>(i)];
        mid /= static_cast<double>(f.size());
        std::vector<int> g = f;
        // A normal pointing the same way as the line from the piece's centre to the face's middle
        // is outward. This relies on the piece being convex with its centre inside.
        if (glm::dot(faceNormal(p, f), mid - p.centre) < 0.0) std::reverse(g.begin(), g.end());
        faces.push_back(std::move(g));
    }
    return faces;
}

// Per-axis factors that bring a piece's sides in by `inset` towards its centre (never below 30 %), so long
// thin pieces keep their length.
glm::dvec3 shrinkFactor(const Piece& p, double inset) {
    glm::dvec3 lo(std::numeric_limits<double>::infinity()), hi(-std::numeric_limits<double>::infinity());
    for (const glm::dvec3& v : p.vertices) {
        lo = glm::min(lo, v - p.centre);
        hi = glm::max(hi, v - p.centre);
    }
    glm::dvec3 s(1.0);
    for (int i = 0; i < 3; ++i) {
        // The nearer side sets the factor. With an inset of 0.01, a half size of 0.25 gives 0.96,
        // while a half size of 0.01 would give 0 and is held at 0.3.
        const double half = std::min(-lo[i], hi[i]);
        // An axis with no extent on one side of the centre keeps factor 1, which also avoids
        // dividing by zero.
        if (half > 0.0) s[i] = std::clamp(1.0 - inset / half, 0.3, 1.0);
    }
    return s;
}

// Flat number lists: three positions and two texture coordinates per corner. `count` is the number
// of corners, not of numbers, and is the index the next corner will get.
struct MeshOut {
    nlohmann::json positions = nlohmann::json::array();
    nlohmann::json uvs = nlohmann::json::array();
    nlohmann::json indices = nlohmann::json::array();
    int count = 0;
    nlohmann::json json() const { return {{"positions", positions}, {"uvs", uvs}, {"indices", indices}}; }
};

// Flat faces with box-mapped texture coordinates taken in structure space (so the pattern runs on across
// neighbouring chunks); positions relative to `origin`. Every face has corners of its own, so the normals
// that the mesh reader works out are the faces' own and need not be written.
void addPiece(MeshOut& m, const Piece& p, const std::vector<std::vector<int>>& faces, glm::dvec3 shrink,
              glm::dvec3 origin, double uvScale) {
    for (const auto& f : faces) {
        const glm::dvec3 n = glm::normalize(faceNormal(p, f));
        const glm::dvec3 a = glm::abs(n);
        const int base = m.count;
        for (int i : f) {
            const glm::dvec3 v = p.vertices[static_cast<size_t>(i)];
            // Only the drawn position shrinks. The texture coordinates below use the unshrunk
            // corner, so the gap between chunks does not squeeze the pattern.
            const glm::dvec3 drawn = p.centre + (v - p.centre) * shrink;
            for (double x : vec(drawn - origin))
                m.positions.push_back(x);
            // The axis the normal leans to most is dropped: a floor facing y takes x and z. On a
            // tie x goes before y, and y before z.
            glm::dvec2 uv = a.x >= a.y && a.x >= a.z ? glm::dvec2(v.z, v.y)
                            : a.y >= a.z             ? glm::dvec2(v.x, v.z)
                                                     : glm::dvec2(v.x, v.y);
            m.uvs.push_back(rounded(uv.x * uvScale));
            m.uvs.push_back(rounded(uv.y * uvScale));
            ++m.count;
        }
        // A fan from the face's first corner, which suits convex faces: four corners with base 8
        // give 8, 9, 10 and 8, 10, 11.
        for (size_t i = 1; i + 1 < f.size(); ++i)
            m.indices.insert(m.indices.end(),
                             {base, base + static_cast<int>(i), base + static_cast<int>(i) + 1});
    }
}
} // namespace

StructureFiles writeStructure(const std::vector<Piece>& pieces, const Look& look, const std::string& meshFile,
                              const nlohmann::json& recipe) {
    StructureFiles out;
    nlohmann::json meshes = nlohmann::json::object();
    MeshOut whole;
    nlohmann::json children = nlohmann::json::array();
    nlohmann::json chunkList = nlohmann::json::array();
    children.push_back(
        {{"name", "Whole"},
         {"components", {{{"type", "MeshRenderer"}, {"meshFile", meshFile + "#whole"}, {"material", ""}}}}});
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const std::string name = "Chunk" + std::to_string(i);
        const auto faces = outwardFaces(p);
        MeshOut mesh;
        addPiece(mesh, p, faces, shrinkFactor(p, look.renderGap), p.centre, look.uvScale);
        // Same faces and shrink as the chunk's own mesh, so the whole and the separate chunks
        // coincide when each chunk sits at its centre.
        addPiece(whole, p, faces, shrinkFactor(p, look.renderGap), glm::dvec3(0.0), look.uvScale);
        meshes[name] = mesh.json();

        nlohmann::json collider;
        if (p.box) {
            glm::dvec3 lo = p.vertices.front(), hi = p.vertices.front();
            for (const glm::dvec3& v : p.vertices) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            // The gap comes off both sides: 0.3 with a boxGap of 0.005 leaves 0.29. The floor of
            // 0.01 keeps a thin box from reaching a zero or negative size.
            collider = {{"type", "BoxCollider"}, {"size", vec(glm::max(hi - lo - 2.0 * look.boxGap, 0.01))}};
        } else {
            // Hull corners are relative to the centre, like the chunk's mesh, but use the
            // collider's own inset, so the hull can differ from what is drawn.
            const glm::dvec3 hullShrink = shrinkFactor(p, look.colliderInset);
            nlohmann::json hull = nlohmann::json::array();
            for (const glm::dvec3& v : p.vertices)
                hull.push_back(vec((v - p.centre) * hullShrink));
            collider = {{"type", "MeshCollider"}, {"convex", true}, {"vertices", hull}};
        }
        nlohmann::json neighbours = nlohmann::json::array();
        for (const Contact& c : p.neighbours)
            neighbours.push_back({{"chunk", "Chunk" + std::to_string(c.other)}, {"fArea", rounded(c.area)}});
        // Tiny pieces are raised to 0.1: a volume of 0.00001 at density 1000 would otherwise weigh
        // 0.01.
        const double mass = std::max(0.1, p.volume * look.density);
        children.push_back(
            {{"name", name},
             {"position", vec(p.centre)},
             {"components",
              {{{"type", "MeshRenderer"}, {"meshFile", meshFile + "#" + name}, {"material", ""}},
               collider,
               {{"type", "RigidBody"},
                {"mass", rounded(mass)},
                {"drag", look.drag},
                {"angularDrag", look.angularDrag},
                {"isKinematic", true}},
               {{"type", "FracturedChunk"},
                {"FracturedObjectSource", ""},
                {"IsSupportChunk", p.support},
                {"ListAdjacentChunks", neighbours},
                {"m_v3InitialLocalPosition", vec(p.centre)}}}}});
        chunkList.push_back(name);
    }
    meshes["whole"] = whole.json();
    out.meshes = {{"meshes", meshes}};

    // The recipe's settings are copied first and the keys below set afterwards, so a recipe cannot
    // override the type, the chunk list or the whole mesh's name.
    nlohmann::json structure = recipe.value("structure", nlohmann::json::object());
    structure["type"] = "FracturedObject";
    structure["ListFracturedChunks"] = chunkList;
    structure["SingleMeshObject"] = "Whole";
    nlohmann::json material = recipe.value("material", nlohmann::json::object());
    material["type"] = "Material";
    // The recipe's own children are added unchanged after "Whole" and the chunks.
    for (const nlohmann::json& extra : recipe.value("children", nlohmann::json::array()))
        children.push_back(extra);
    out.prefab = {{"root",
                   {{"name", recipe.value("title", "Structure")},
                    {"components", {material, structure}},
                    {"children", children}}}};
    return out;
}

} // namespace fracture
