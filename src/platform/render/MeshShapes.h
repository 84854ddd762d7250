#pragma once
#include <optional>
#include <string_view>

#include "platform/render/Mesh.h"

namespace dig {

/// The built-in shapes. Each fits the unit box centred on the origin (-0.5..0.5 on every axis; the capsule
/// is 2 high), so the object's scale gives its size. They are kept low in corners (a software renderer
/// shades every corner on the main thread, and a phone likes few too); round ones have a multiple of four
/// segments so that they reach their box.
enum class MeshShape { Box, Cylinder, Sphere, Capsule, Cone, Wedge, Plane };

/// Shape by its scene-data name ("box", "cylinder", "sphere", "capsule", "cone", "wedge", "plane").
[[nodiscard]] std::optional<MeshShape> shapeByName(std::string_view name);
/// Scene-data name of a shape.
[[nodiscard]] const char* shapeName(MeshShape shape);

/// The shared mesh of a shape (made once per process, never changed).
[[nodiscard]] MeshPtr shapeMesh(MeshShape shape);

namespace shapes {
/// Axis-aligned unit cube, flat faces, one texture square per face.
[[nodiscard]] Mesh box();
/// Upright cylinder, diameter 1, height 1; `segments` around.
[[nodiscard]] Mesh cylinder(int segments = 16);
/// Sphere of diameter 1.
[[nodiscard]] Mesh sphere(int segments = 16, int rings = 8);
/// Upright capsule, diameter 1, height 2 with its round ends.
[[nodiscard]] Mesh capsule(int segments = 16, int rings = 4);
/// Upright cone, base diameter 1 at y = -0.5, tip at y = 0.5.
[[nodiscard]] Mesh cone(int segments = 16);
/// Ramp: floor 1 × 1, rising from the -z edge (height 0) to the +z edge (height 1).
[[nodiscard]] Mesh wedge();
/// Flat square 1 × 1 in the xz plane, facing +y.
[[nodiscard]] Mesh plane();
} // namespace shapes

} // namespace dig
