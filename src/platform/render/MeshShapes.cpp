/*
 * Builds the built-in shapes as triangle lists and hands each out as one shared mesh. The builders
 * append vertices and indices through a few helpers, then name the mesh and compute its bounds as
 * the last step. Triangles wind counter-clockwise seen from outside: some helpers rely on the
 * caller's corner order, while addFacing corrects it from a direction. The first request for a
 * shape's mesh builds the whole set, and later requests return the same pointers, which the test
 * for built-in meshes depends on.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

namespace dig {

namespace {
// The position is the MeshShape value: lookups cast between index and enum, and shapeMesh() lists
// its builders in this same order. A new shape must take the same place in each, or names and
// meshes drift apart.
constexpr std::array<const char*, kShapeCount> shapeNames = {"box",    "cylinder",   "sphere", "capsule",
                                                            "cone",   "wedge",      "plane",  "roundedBox",
                                                            "tyre",   "trackLoop",  "spiral", "lattice"};

// Corners must run counter-clockwise seen from the side `n` points to; nothing here compares the
// two. Each quad brings its own four vertices, so neighbouring faces keep hard edges.
void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Indices count from the start of the whole mesh, so the base is taken before pushing. With 4
    // vertices present, the triangles are 4,5,6 and 4,6,7.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The corner order alone decides which way the triangle faces. The corners must not lie on one
    // line, as the cross product would then have no length to normalize.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {0.5f, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A flat disc facing up or down at height y.
void addDisc(Mesh& m, float y, float radius, int segments, bool up) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    // The first rim point is repeated at the end, so the last triangle can use a + 1 without
    // wrapping. Four segments give one center and five rim vertices.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float x = std::cos(a), z = std::sin(a);
        m.vertices.push_back({{x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z}});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = center + 1 + static_cast<std::uint32_t>(i);
        // Counter-clockwise seen from the side the normal points to.
        if (up) m.indices.insert(m.indices.end(), {center, a + 1, a});
        else m.indices.insert(m.indices.end(), {center, a, a + 1});
    }
}

// Rings of a surface of revolution: profile points (radius, height, normal in the rz plane, v).
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal; // (outward, up)
    float v;
};
// The profile must run counter-clockwise in (radius, height), for instance upwards along an outer
// wall; reversed, the triangles would face inwards. Each point becomes a ring, and neighbouring
// rings are joined by strips.
void addRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        // The last column sits on the first in space but has u = 1 instead of 0, so the texture
        // does not run backwards across the seam.
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float a = glm::two_pi<float>() * u;
            const float x = std::cos(a), z = std::sin(a);
            m.vertices.push_back({{x * p.radius, p.y, z * p.radius},
                                  glm::normalize(glm::vec3(x * p.normal.x, p.normal.y, z * p.normal.x)),
                                  {u, p.v}});
        }
    }
    // Written as r + 1 < size because size - 1 would wrap round for an empty profile.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // With 4 segments a ring has 5 columns, so the first cell has a = 0, b = 1, c = 5, d =
            // 6 and gives triangles 0,5,1 and 1,5,6. Where a ring has radius 0, one triangle of
            // each cell has no area.
            const std::uint32_t a = base + r * columns + i, b = a + 1, c = a + columns, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
}

// A quad or triangle of given corners, wound so that its face looks along `facing`.
void addFacing(Mesh& m, std::initializer_list<Vertex> corners, glm::vec3 facing) {
    // Takes at least three corners, listed in order round a convex outline, since the triangles
    // fan out from the first one.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    std::vector<Vertex> v(corners);
    const glm::vec3 face = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
    // Only the sign matters, so `facing` need not have unit length. Reversing whole vertices keeps
    // each normal and texture coordinate with its position.
    if (glm::dot(face, facing) < 0.0f) std::reverse(v.begin(), v.end());
    m.vertices.insert(m.vertices.end(), v.begin(), v.end());
    for (std::uint32_t i = 1; i + 1 < v.size(); ++i) m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
}

// A straight bar of square section from a to b; `side` picks the direction of one pair of its faces.
void addBar(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 side, float thickness) {
    const glm::vec3 d = glm::normalize(b - a);
    // Removes the part of `side` that runs along the bar, leaving a direction square to it. `side`
    // must therefore not be parallel to the bar, and a and b must differ.
    const glm::vec3 u = glm::normalize(side - d * glm::dot(side, d)) * (0.5f * thickness);
    const glm::vec3 w = glm::normalize(glm::cross(d, u)) * (0.5f * thickness);
    const glm::vec3 mid = (a + b) * 0.5f;
    auto corner = [&](glm::vec3 end, float su, float sw) { return end + su * u + sw * w; };
    auto vert = [](glm::vec3 p, glm::vec3 n) {
        // Texture along the bar's world length, so stripes run across a whole truss.
        return Vertex{p, n, {(p.x + p.y + 1.0f) * 0.5f, p.z + 0.5f}};
    };
    // The sign pairs walk round the square section, so corners k and k + 1 share an edge and each
    // pass makes one long face.
    const float su[4] = {1, -1, -1, 1}, sw[4] = {1, 1, -1, -1};
    for (int k = 0; k < 4; ++k) {
        const int j = (k + 1) % 4;
        const glm::vec3 p0 = corner(a, su[k], sw[k]), p1 = corner(a, su[j], sw[j]);
        const glm::vec3 p2 = corner(b, su[j], sw[j]), p3 = corner(b, su[k], sw[k]);
        // From the bar's middle to the face's middle, which points outwards whatever way u and w
        // happen to lie.
        const glm::vec3 n = glm::normalize((p0 + p1 + p2 + p3) * 0.25f - mid);
        addFacing(m, {vert(p0, n), vert(p1, n), vert(p2, n), vert(p3, n)}, n);
    }
    for (const glm::vec3& end : {a, b}) {
        const glm::vec3 n = end == a ? -d : d;
        addFacing(m, {vert(corner(end, 1, 1), n), vert(corner(end, -1, 1), n), vert(corner(end, -1, -1), n),
                      vert(corner(end, 1, -1), n)},
                  n);
    }
}

// Stretches the corners so that the mesh fills the unit box exactly.
void fitUnitBox(Mesh& m) {
    m.computeBounds();
    const glm::vec3 lo = m.bounds().min, size = m.bounds().max - m.bounds().min;
    // Each axis is scaled on its own: on an axis from -0.6 to 0.6, a corner at 0.3 goes to 0.9 /
    // 1.2 - 0.5 = 0.25. The lower limit on the size avoids dividing by zero on a flat axis.
    // Normals stay as they were, and the stored bounds are out of date until finish().
    for (Vertex& v : m.vertices) v.position = (v.position - lo) / glm::max(size, glm::vec3(1e-6f)) - glm::vec3(0.5f);
}

Mesh finish(Mesh m, const char* name) {
    m.name = name;
    m.computeBounds();
    return m;
}
} // namespace

// The match is exact, including case; an unknown name gives nullopt and the caller decides what to
// do.
std::optional<MeshShape> shapeByName(std::string_view name) {
    for (size_t i = 0; i < shapeNames.size(); ++i)
        if (name == shapeNames[i]) return static_cast<MeshShape>(i);
    return std::nullopt;
}

const char* shapeName(MeshShape shape) { return shapeNames[static_cast<size_t>(shape)]; }

MeshPtr shapeMesh(MeshShape shape) {
    // Built once, on the first call for any shape. The array keeps an owner of every mesh, so a
    // built-in mesh outlives the renderers that use it.
    static const std::array<MeshPtr, kShapeCount> meshes = {
        std::make_shared<const Mesh>(shapes::box()),        std::make_shared<const Mesh>(shapes::cylinder()),
        std::make_shared<const Mesh>(shapes::sphere()),     std::make_shared<const Mesh>(shapes::capsule()),
        std::make_shared<const Mesh>(shapes::cone()),       std::make_shared<const Mesh>(shapes::wedge()),
        std::make_shared<const Mesh>(shapes::plane()),      std::make_shared<const Mesh>(shapes::roundedBox()),
        std::make_shared<const Mesh>(shapes::tyre()),       std::make_shared<const Mesh>(shapes::trackLoop()),
        std::make_shared<const Mesh>(shapes::spiral()),     std::make_shared<const Mesh>(shapes::lattice()),
    };
    return meshes[static_cast<size_t>(shape)];
}

bool isShapeMesh(const Mesh* mesh) {
    // Asked for every renderer every frame: compare plain pointers, no shared_ptr copies.
    static const std::array<const Mesh*, kShapeCount> shapes = [] {
        std::array<const Mesh*, kShapeCount> all{};
        for (int i = 0; i < kShapeCount; ++i) all[static_cast<size_t>(i)] = shapeMesh(static_cast<MeshShape>(i)).get();
        return all;
    }();
    // Compares identity, not content: a mesh made by calling shapes::box() directly is not
    // counted, and null gives false.
    return mesh && std::find(shapes.begin(), shapes.end(), mesh) != shapes.end();
}

namespace shapes {

Mesh box() {
    Mesh m;
    const float h = 0.5f;
    // Six separate quads give 24 vertices rather than 8, so every face keeps its own flat normal.
    addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    return finish(std::move(m), "box");
}

Mesh cylinder(int segments) {
    Mesh m;
    // The wall and the discs have separate rim vertices, which keeps the edge between them sharp.
    // At least three segments are needed to enclose any volume.
    addRevolution(m, {{0.5f, -0.5f, {1, 0}, 0}, {0.5f, 0.5f, {1, 0}, 1}}, segments);
    addDisc(m, 0.5f, 0.5f, segments, true);
    addDisc(m, -0.5f, 0.5f, segments, false);
    return finish(std::move(m), "cylinder");
}

Mesh sphere(int segments, int rings) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        // With 4 rings, r = 1 gives t = 0.25 and an angle of -45 degrees, so radius 0.354 at
        // height -0.354.
        const float a = glm::pi<float>() * (t - 0.5f); // from the south pole up
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), {std::cos(a), std::sin(a)}, t});
    }
    addRevolution(m, profile, segments);
    return finish(std::move(m), "sphere");
}

Mesh capsule(int segments, int rings) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    const float r = 0.5f, half = 0.5f; // cylinder part from -0.5 to 0.5, caps to +-1
    // Lower cap, from the pole up to the angle 0. The upper cap starts at angle 0 again but one
    // unit higher, and the strip between those two rings is the cylinder part.
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::half_pi<float>() * (static_cast<float>(i) / static_cast<float>(rings) - 1.0f);
        profile.push_back({r * std::cos(a), -half + r * std::sin(a), {std::cos(a), std::sin(a)}, 0});
    }
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({r * std::cos(a), half + r * std::sin(a), {std::cos(a), std::sin(a)}, 0});
    }
    // Texture v follows height, now that all points are known: -0.5 gives 0.25 and 0.5 gives 0.75.
    for (ProfilePoint& p : profile) p.v = (p.y + 1.0f) * 0.5f;
    addRevolution(m, profile, segments);
    return finish(std::move(m), "capsule");
}

Mesh cone(int segments) {
    Mesh m;
    // Slant normal: perpendicular to the side line from (0.5, -0.5) to (0, 0.5).
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    // The tip is a full ring of radius 0 rather than one vertex, so each column keeps its own
    // slant normal there.
    addRevolution(m, {{0.5f, -0.5f, n, 0}, {0.0f, 0.5f, n, 1}}, segments);
    addDisc(m, -0.5f, 0.5f, segments, false);
    return finish(std::move(m), "cone");
}

Mesh wedge() {
    Mesh m;
    const float h = 0.5f;
    // Square to the slope's direction (0, 1, 1), and pointing up and away from the high end.
    const glm::vec3 slope = glm::normalize(glm::vec3(0, 1, -1));
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});            // floor
    addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});                 // high end
    addQuad(m, {-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}, slope);                   // slope
    addTriangle(m, {h, -h, -h}, {h, h, h}, {h, -h, h});                                     // right side
    addTriangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h});                                  // left side
    return finish(std::move(m), "wedge");
}

Mesh plane() {
    Mesh m;
    const float h = 0.5f;
    // One quad, wound to face up only, so its bounds have no height.
    addQuad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
    return finish(std::move(m), "plane");
}

Mesh roundedBox(float bevel) {
    Mesh m;
    // `in` is where a flat face ends and its bevel begins: a bevel of 0.1 gives 0.4. The bevel
    // should lie between 0 and 0.5, and the outer size stays 1 whatever it is.
    const float h = 0.5f, in = 0.5f - bevel;
    auto axis = [](int a, float sign) {
        glm::vec3 e(0.0f);
        e[a] = sign;
        return e;
    };
    // A point from its coordinates on three axes given in the order (a, c, d).
    auto at = [](int a, float va, int c, float vc, int d, float vd) {
        // The vector starts without values, so a, c and d must be three different axes to fill it.
        glm::vec3 p;
        p[a] = va;
        p[c] = vc;
        p[d] = vd;
        return p;
    };
    for (int a = 0; a < 3; ++a) {
        // Bevelling only towards the next axis covers each edge once: three axes times four sign
        // pairs make the 12 edges.
        const int c = (a + 1) % 3, d = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            // The flat face.
            const glm::vec3 n = axis(a, sa);
            addFacing(m,
                      {Vertex{at(a, sa * h, c, -in, d, -in), n, {0, 0}}, Vertex{at(a, sa * h, c, in, d, -in), n, {1, 0}},
                       Vertex{at(a, sa * h, c, in, d, in), n, {1, 1}}, Vertex{at(a, sa * h, c, -in, d, in), n, {0, 1}}},
                      n);
            // The bevel towards the next axis, shaded from one face's normal to the other's.
            for (float sc : {-1.0f, 1.0f}) {
                const glm::vec3 nc = axis(c, sc);
                addFacing(m,
                          {Vertex{at(a, sa * h, c, sc * in, d, -in), n, {0, 0}},
                           Vertex{at(a, sa * h, c, sc * in, d, in), n, {1, 0}},
                           Vertex{at(a, sa * in, c, sc * h, d, in), nc, {1, 1}},
                           Vertex{at(a, sa * in, c, sc * h, d, -in), nc, {0, 1}}},
                          n + nc);
            }
        }
    }
    // A triangle fills the gap where three bevels meet at each of the eight corners. Its vertices
    // carry the three face normals, so the shading runs on from the bevels.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                addFacing(m,
                          {Vertex{{sx * h, sy * in, sz * in}, axis(0, sx), {0, 0}},
                           Vertex{{sx * in, sy * h, sz * in}, axis(1, sy), {1, 0}},
                           Vertex{{sx * in, sy * in, sz * h}, axis(2, sz), {0.5f, 1}}},
                          {sx, sy, sz});
    return finish(std::move(m), "roundedBox");
}

Mesh tyre(int segments) {
    Mesh m;
    const float outer = 0.5f, half = 0.5f, shoulder = 0.16f;
    // The cross-section from the middle of one side wall round the tread to the middle of the other,
    // counter-clockwise in (radius, height) so that the normals point out of the rubber.
    std::vector<ProfilePoint> profile;
    auto add = [&](float r, float y, glm::vec2 n) { profile.push_back({r, y, n, 0.0f}); };
    add(0.0f, -half, {0, -1});
    add(outer - shoulder, -half, {0, -1});
    // Starts at 1 because the point for 0 is the wall's outer end, already added. For i = 1 the
    // angle is -45 degrees, giving radius 0.34 + 0.113 = 0.453 at height -0.453.
    for (int i = 1; i <= 2; ++i) { // lower shoulder
        const float a = glm::half_pi<float>() * (static_cast<float>(i) / 2.0f - 1.0f);
        add(outer - shoulder + shoulder * std::cos(a), -half + shoulder + shoulder * std::sin(a), {std::cos(a), std::sin(a)});
    }
    // Starts at 0, since this point lies at height 0.34 and the lower shoulder ended at -0.34; the
    // strip between them is the tread.
    for (int i = 0; i <= 2; ++i) { // upper shoulder
        const float a = glm::half_pi<float>() * static_cast<float>(i) / 2.0f;
        add(outer - shoulder + shoulder * std::cos(a), half - shoulder + shoulder * std::sin(a), {std::cos(a), std::sin(a)});
    }
    add(0.0f, half, {0, 1});
    float length = 0.0f;
    for (size_t i = 0; i < profile.size(); ++i) {
        if (i > 0) length += glm::distance(glm::vec2(profile[i].radius, profile[i].y), glm::vec2(profile[i - 1].radius, profile[i - 1].y));
        // Holds the distance along the section for now. It is divided by the total afterwards, so
        // the texture is spread by length and not by point count.
        profile[i].v = length;
    }
    for (ProfilePoint& p : profile) p.v /= length;
    addRevolution(m, profile, segments);
    return finish(std::move(m), "tyre");
}

Mesh trackLoop(float endLength, int endSegments) {
    Mesh m;
    // Each end is half an ellipse reaching `endLength` along z and `h` along y. A length of 0.2
    // puts the ellipse centers at z = 0.3 and -0.3.
    const float h = 0.5f, straight = 0.5f - endLength;
    struct Point {
        glm::vec2 p; // (z, y)
        glm::vec2 n;
        float v;
    };
    std::vector<Point> loop;
    // The front end from the bottom round to the top, then the back end from the top round to the bottom.
    for (int end = 0; end < 2; ++end) {
        const float zc = end == 0 ? straight : -straight;
        for (int i = 0; i <= endSegments; ++i) {
            // The front end runs from -90 to 90 degrees and the back from 90 to 270. Joining the
            // last point of one end to the first of the next makes the straight runs.
            const float a = glm::pi<float>() * (static_cast<float>(i) / static_cast<float>(endSegments) - 0.5f +
                                                 static_cast<float>(end));
            const float c = std::cos(a), s = std::sin(a);
            // An ellipse's normal divides by the half-axes instead of multiplying. With
            // `endLength` 0.2 at 45 degrees it is about (0.93, 0.37), leaning towards z.
            loop.push_back({{zc + endLength * c, h * s}, glm::normalize(glm::vec2(c / endLength, s / h)), 0.0f});
        }
    }
    // Closes the loop with a copy of the first point, which can then hold v = perimeter while the
    // original keeps 0, so the texture ends at 1 at the seam.
    loop.push_back(loop.front());
    for (size_t i = 1; i < loop.size(); ++i) loop[i].v = loop[i - 1].v + glm::distance(loop[i].p, loop[i - 1].p);
    const float perimeter = loop.back().v;
    auto belt = [&](const Point& q, float x) {
        return Vertex{{x, q.p.y, q.p.x}, {0, q.n.y, q.n.x}, {x + 0.5f, q.v / perimeter}};
    };
    for (size_t i = 0; i + 1 < loop.size(); ++i) {
        const Point &a = loop[i], &b = loop[i + 1];
        // The sum only has to tell outside from inside, so it is not normalized.
        const glm::vec2 n = a.n + b.n;
        addFacing(m, {belt(a, -h), belt(a, h), belt(b, h), belt(b, -h)}, {0, n.y, n.x});
    }
    for (float x : {-h, h}) { // the flat sides, fanned from the middle
        const glm::vec3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        for (size_t i = 0; i + 1 < loop.size(); ++i) {
            const Point &a = loop[i], &b = loop[i + 1];
            auto side = [&](glm::vec2 p) { return Vertex{{x, p.y, p.x}, n, {p.x + 0.5f, p.y + 0.5f}}; };
            addFacing(m, {side({0, 0}), side(a.p), side(b.p)}, n);
        }
    }
    return finish(std::move(m), "trackLoop");
}

Mesh spiral(float turns, float band, int stepsPerTurn) {
    Mesh m;
    const float outer = 0.5f, inner = 0.42f;
    // At least one step, because the count is a divisor below and the end caps need two different
    // positions.
    const int steps = std::max(1, static_cast<int>(std::lround(turns * static_cast<float>(stepsPerTurn))));
    auto corner = [&](int j, float r, float dy) {
        const float t = static_cast<float>(j) / static_cast<float>(steps);
        const float a = glm::two_pi<float>() * turns * t;
        // The band's middle climbs from half a band above the bottom to half a band below the top.
        // With `band` 0.2 it goes from -0.4 to 0.4, so the edges end exactly at -0.5 and 0.5.
        const float y = -0.5f + 0.5f * band + (1.0f - band) * t + dy * 0.5f * band;
        return glm::vec3(r * std::cos(a), y, r * std::sin(a));
    };
    auto radial = [&](int j) {
        const float a = glm::two_pi<float>() * turns * static_cast<float>(j) / static_cast<float>(steps);
        return glm::vec3(std::cos(a), 0, std::sin(a));
    };
    const glm::vec3 up(0, 1, 0);
    for (int j = 0; j < steps; ++j) {
        const float v0 = static_cast<float>(j) / static_cast<float>(steps), v1 = static_cast<float>(j + 1) / static_cast<float>(steps);
        const glm::vec3 r0 = radial(j), r1 = radial(j + 1);
        // Sweeps one edge of the cross-section, from (ra, da) to (rb, db), across one step. For
        // the curved faces a step must stay under half a turn, or n0 + n1 would vanish or point
        // the wrong way.
        auto quad = [&](float ra, float da, float rb, float db, glm::vec3 n0, glm::vec3 n1) {
            addFacing(m,
                      {Vertex{corner(j, ra, da), n0, {0, v0}}, Vertex{corner(j, rb, db), n0, {1, v0}},
                       Vertex{corner(j + 1, rb, db), n1, {1, v1}}, Vertex{corner(j + 1, ra, da), n1, {0, v1}}},
                      n0 + n1);
        };
        quad(outer, 1, outer, -1, r0, r1);    // outer face
        quad(inner, -1, inner, 1, -r0, -r1);  // inner face
        quad(inner, 1, outer, 1, up, up);     // top
        quad(outer, -1, inner, -1, -up, -up); // bottom
    }
    for (int j : {0, steps}) { // ends of the band
        // The direction of travel comes from the neighbouring step. The clamps keep that neighbour
        // within the band, giving steps 0 and 1 at the start and the last two at the end.
        const glm::vec3 along = glm::normalize(corner(std::min(j + 1, steps), outer, 0) - corner(std::max(j - 1, 0), outer, 0));
        const glm::vec3 n = j == 0 ? -along : along;
        addFacing(m,
                  {Vertex{corner(j, outer, 1), n, {0, 0}}, Vertex{corner(j, outer, -1), n, {1, 0}},
                   Vertex{corner(j, inner, -1), n, {1, 1}}, Vertex{corner(j, inner, 1), n, {0, 1}}},
                  n);
    }
    return finish(std::move(m), "spiral");
}

Mesh lattice(int bays, float bar) {
    Mesh m;
    // A triangular truss: two chords below, one on top, zig-zag braces on the three sides and rungs at every
    // other joint.
    const float c = 0.5f - 0.5f * bar;
    const glm::vec2 corners[3] = {{-c, -c}, {c, -c}, {0.0f, c}};
    // Position of joint k along z: four bays put the joints at -0.5, -0.25, 0, 0.25 and 0.5.
    auto bayZ = [&](int k) { return -0.5f + static_cast<float>(k) / static_cast<float>(bays); };
    for (int s = 0; s < 3; ++s) {
        // Each pass takes one chord at p and the side from p to the next corner, so three passes
        // cover each chord and side once.
        const glm::vec2 p = corners[s], q = corners[(s + 1) % 3];
        const glm::vec2 mid = (p + q) * 0.5f;
        // Points away from the inside of the truss. It need not be square to a brace, as addBar()
        // removes the part along the bar.
        const glm::vec3 out = glm::normalize(glm::vec3(mid.x, mid.y + 0.5f * c, 0.0f) + glm::vec3(0, 0, 1e-4f));
        addBar(m, {p.x, p.y, -0.5f}, {p.x, p.y, 0.5f}, glm::vec3(p.x, p.y, 0.0f), bar); // chord
        for (int k = 0; k <= bays; k += 2)                                            // rungs
            addBar(m, {p.x, p.y, bayZ(k)}, {q.x, q.y, bayZ(k)}, {0, 0, 1}, bar);
        for (int k = 0; k < bays; ++k) { // braces, zig-zag
            // Swapping the ends on alternate bays starts each brace on the chord where the
            // previous one stopped. Adding s shifts the pattern by one bay from side to side.
            const bool flip = (k + s) % 2 != 0;
            const glm::vec2 from = flip ? q : p, to = flip ? p : q;
            addBar(m, {from.x, from.y, bayZ(k)}, {to.x, to.y, bayZ(k + 1)}, out, bar);
        }
    }
    // The bars reach past the unit box before this: with `bar` 0.1 the end rungs stretch to z =
    // -0.55 and the lower chords' corners to about x = 0.52.
    fitUnitBox(m);
    return finish(std::move(m), "lattice");
}

} // namespace shapes
} // namespace dig
