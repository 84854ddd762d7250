#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dig {

/// Signed distance of a point of an icon cell (-1..1 on both axes, y up) to the icon's edge: negative
/// inside. Icons are built from these and painted into the atlas.
using IconShape = std::function<float(glm::vec2)>;

/// One icon strip: its name and a distance field per picture; `shaded` gives a soft top light (knobs).
struct IconDefinition {
    std::string name;
    std::vector<IconShape> frames;
    bool shaded = false;
};

/// The catalogue of icons the sprite sheet paints (the machine pictures included).
[[nodiscard]] std::vector<IconDefinition> iconCatalogue();
/// Side views of the machines, for pictures of a job: "excavator", "dumpTruck", "mobileCrane",
/// "frontLoader", "bulldozer", "mixerTruck".
[[nodiscard]] std::vector<IconDefinition> machineIconCatalogue();

namespace sdf {
/// Disc of radius r at c.
float circle(glm::vec2 p, glm::vec2 c, float r);
/// Box of half size `half` at c, corners rounded by `round`.
float box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0.0f);
/// Stroke from a to b with round ends.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
/// Filled triangle.
float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
/// Circle outline.
float ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth);
/// Part of a ring between two angles (radians, counter-clockwise from +x).
float arc(glm::vec2 p, glm::vec2 c, float r, float halfWidth, float from, float to);
/// Both shapes.
inline float unite(float a, float b) { return a < b ? a : b; }
/// Shape a with shape b cut out of it.
inline float cut(float a, float b) { return a > -b ? a : -b; }
} // namespace sdf

} // namespace dig
