#pragma once
#include <optional>
#include <string_view>

#include "platform/render/Mesh.h"

namespace dig {

/// The built-in shapes. Each fits the unit box centred on the origin (-0.5..0.5 on every axis; the capsule
/// is 2 high), so the object's scale gives its size. They are kept low in corners (a software renderer
/// shades every corner on the main thread, and a phone likes few too); round ones have a multiple of four
/// segments so that they reach their box.
enum class MeshShape { Box, Cylinder, Sphere, Capsule, Cone, Wedge, Plane, RoundedBox, Tyre, TrackLoop, Spiral, Lattice };
/// Number of built-in shapes.
inline constexpr int kShapeCount = static_cast<int>(MeshShape::Lattice) + 1;

/// Shape by its scene-data name ("box", "cylinder", "sphere", "capsule", "cone", "wedge", "plane",
/// "roundedBox", "tyre", "trackLoop", "spiral", "lattice").
[[nodiscard]] std::optional<MeshShape> shapeByName(std::string_view name);
/// Scene-data name of a shape.
[[nodiscard]] const char* shapeName(MeshShape shape);

/// The shared mesh of a shape (made once per process, never changed).
[[nodiscard]] MeshPtr shapeMesh(MeshShape shape);
/// True when `mesh` is one of the shared built-in shape meshes.
[[nodiscard]] bool isShapeMesh(const Mesh* mesh);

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
/// Unit cube with its edges and corners bevelled by `bevel` (toy cabs, hoods, huts); the bevels are shaded
/// as if round.
[[nodiscard]] Mesh roundedBox(float bevel = 0.12f);
/// Tyre around the y axis: diameter 1, width 1, round shoulders and flat side walls (a hub disc goes on the
/// outer wall).
[[nodiscard]] Mesh tyre(int segments = 12);
/// Crawler belt along z: flat top and bottom, ends rounded over `endLength` of the length; texture v runs
/// once round the belt (so tread plates scroll round it), u across.
[[nodiscard]] Mesh trackLoop(float endLength = 0.12f, int endSegments = 6);
/// Raised spiral band round the y axis, `turns` times from the bottom to the top, standing out to radius
/// 0.5 (a mixer drum's flight).
[[nodiscard]] Mesh spiral(float turns = 2.5f, float band = 0.1f, int stepsPerTurn = 16);
/// Triangular truss along z: two chords below and one on top, zig-zag braces on every side with rungs at
/// every other joint, `bays` bays
/// (crane jibs and masts). Texture coordinates follow the length, so stripes run across the whole truss.
[[nodiscard]] Mesh lattice(int bays = 4, float bar = 0.09f);
} // namespace shapes

} // namespace dig
