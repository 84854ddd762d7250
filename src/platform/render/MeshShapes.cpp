#include "platform/render/MeshShapes.h"

#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

namespace dig {

namespace {
constexpr std::array<const char*, 7> shapeNames = {"box", "cylinder", "sphere", "capsule", "cone", "wedge", "plane"};

void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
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
void addRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float a = glm::two_pi<float>() * u;
            const float x = std::cos(a), z = std::sin(a);
            m.vertices.push_back({{x * p.radius, p.y, z * p.radius},
                                  glm::normalize(glm::vec3(x * p.normal.x, p.normal.y, z * p.normal.x)),
                                  {u, p.v}});
        }
    }
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            const std::uint32_t a = base + r * columns + i, b = a + 1, c = a + columns, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
}

Mesh finish(Mesh m, const char* name) {
    m.name = name;
    m.computeBounds();
    return m;
}
} // namespace

std::optional<MeshShape> shapeByName(std::string_view name) {
    for (size_t i = 0; i < shapeNames.size(); ++i)
        if (name == shapeNames[i]) return static_cast<MeshShape>(i);
    return std::nullopt;
}

const char* shapeName(MeshShape shape) { return shapeNames[static_cast<size_t>(shape)]; }

MeshPtr shapeMesh(MeshShape shape) {
    static const std::array<MeshPtr, 7> meshes = {
        std::make_shared<const Mesh>(shapes::box()),    std::make_shared<const Mesh>(shapes::cylinder()),
        std::make_shared<const Mesh>(shapes::sphere()), std::make_shared<const Mesh>(shapes::capsule()),
        std::make_shared<const Mesh>(shapes::cone()),   std::make_shared<const Mesh>(shapes::wedge()),
        std::make_shared<const Mesh>(shapes::plane()),
    };
    return meshes[static_cast<size_t>(shape)];
}

namespace shapes {

Mesh box() {
    Mesh m;
    const float h = 0.5f;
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
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::half_pi<float>() * (static_cast<float>(i) / static_cast<float>(rings) - 1.0f);
        profile.push_back({r * std::cos(a), -half + r * std::sin(a), {std::cos(a), std::sin(a)}, 0});
    }
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({r * std::cos(a), half + r * std::sin(a), {std::cos(a), std::sin(a)}, 0});
    }
    for (ProfilePoint& p : profile) p.v = (p.y + 1.0f) * 0.5f;
    addRevolution(m, profile, segments);
    return finish(std::move(m), "capsule");
}

Mesh cone(int segments) {
    Mesh m;
    // Slant normal: perpendicular to the side line from (0.5, -0.5) to (0, 0.5).
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    addRevolution(m, {{0.5f, -0.5f, n, 0}, {0.0f, 0.5f, n, 1}}, segments);
    addDisc(m, -0.5f, 0.5f, segments, false);
    return finish(std::move(m), "cone");
}

Mesh wedge() {
    Mesh m;
    const float h = 0.5f;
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
    addQuad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
    return finish(std::move(m), "plane");
}

} // namespace shapes
} // namespace dig
