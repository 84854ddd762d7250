#pragma once
// A structure recipe (tools/fracture/structures/*.json): how to cut it and what its prefab holds.
//   {"name": "brick_wall", "title": "BrickWall", "seed": 1, "look": {...}, "material": {...},
//    "bricks": {...} | "voronoi": {...}, "structure": {FracturedObject settings}, "children": [...]}
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Piece.h"
#include "StructureFiles.h"

namespace fracture {

struct CutStructure {
    std::string name; ///< file stem of the outputs
    std::vector<Piece> pieces;
    Look look;
};

/// Cuts the structure a recipe describes; `seed` replaces the recipe's when not 0. Throws
/// std::runtime_error with a one-line reason for a bad recipe.
CutStructure cutFromRecipe(const nlohmann::json& recipe, std::uint64_t seed = 0);

} // namespace fracture
