#pragma once
// Writes a cut structure as scene data: a mesh file with every chunk's mesh and the whole mesh, and a prefab
// with the structure, its chunks (collider, kinematic body, neighbours, support flag) and its extras.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Piece.h"

namespace fracture {

struct Look {
    double renderGap = 0.012;    ///< m each chunk's drawn surface stays inside its cut, so the cracks show
    double colliderInset = 0.04; ///< m the hull is drawn in by, as the physics adds that much round it
    double uvScale = 1.0;        ///< texture repeats per metre
    double density = 1800.0;     ///< kg/m³
    double boxGap = 0.002;       ///< m a box chunk's collider stays inside its cut on each side
    double drag = 0.0;           ///< a loose chunk's linear drag per second
    double angularDrag = 0.05;   ///< a loose chunk's angular drag per second: rubble rolls out and rests
};

struct StructureFiles {
    nlohmann::json meshes; ///< {"meshes": {"chunk0": ..., "whole": ...}}
    nlohmann::json prefab; ///< {"root": ...}
};

/// `meshFile` is the mesh file's path under the assets folder, as the chunks' renderers name it.
/// `root` holds the prefab root's name, the FracturedObject settings ("structure"), the material and
/// extra children (copied as they are).
StructureFiles writeStructure(const std::vector<Piece>& pieces, const Look& look, const std::string& meshFile,
                              const nlohmann::json& recipe);

} // namespace fracture
