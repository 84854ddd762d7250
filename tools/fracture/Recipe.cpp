/*
 * Turns a recipe's JSON into pieces ready to be written out. Either the brick layout or the
 * Voronoi cut supplies the pieces, then both paths share the ground marking and the removal of
 * unsupported islands. Values the recipe leaves out mostly fall back to the defaults of the
 * structs being filled, while required ones are read with at() and fail if absent.
 */
#include "Recipe.h"

#include <stdexcept>

#include "BrickLayout.h"
#include "VoronoiCut.h"

namespace fracture {

namespace {
// `what` only names the field in the error message. A non-number inside the array raises a JSON
// exception instead, which cutFromRecipe rewraps.
glm::dvec3 vec3(const nlohmann::json& j, const char* what) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error(std::string(what) + " must be [x, y, z]");
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}
Box box(const nlohmann::json& j) {
    return {vec3(j.at("min"), "min"), vec3(j.at("max"), "max")};
}
std::vector<Box> boxes(const nlohmann::json& j, const char* key) {
    std::vector<Box> out;
    // A missing key counts as an empty list.
    for (const nlohmann::json& b : j.value(key, nlohmann::json::array()))
        out.push_back(box(b));
    return out;
}
} // namespace

CutStructure cutFromRecipe(const nlohmann::json& recipe, std::uint64_t seed) {
    CutStructure out;
    try {
        out.name = recipe.at("name").get<std::string>();
        // 0 stands for "not given" here, so a caller cannot force seed 0. A recipe without a seed
        // gets 1.
        if (seed == 0) seed = recipe.value("seed", std::uint64_t{1});
        const nlohmann::json look = recipe.value("look", nlohmann::json::object());
        out.look.renderGap = look.value("renderGap", out.look.renderGap);
        out.look.colliderInset = look.value("colliderInset", out.look.colliderInset);
        out.look.uvScale = look.value("uvScale", out.look.uvScale);
        out.look.density = look.value("density", out.look.density);
        out.look.boxGap = look.value("boxGap", out.look.boxGap);
        out.look.drag = look.value("drag", out.look.drag);
        out.look.angularDrag = look.value("angularDrag", out.look.angularDrag);
        const double groundY = recipe.value("groundY", 0.0);
        // If a recipe has both keys, bricks win and the Voronoi part is ignored.
        if (recipe.contains("bricks")) {
            const nlohmann::json& b = recipe["bricks"];
            BrickPattern pattern;
            pattern.brickLength = b.value("brickLength", pattern.brickLength);
            pattern.courseHeight = b.value("courseHeight", pattern.courseHeight);
            for (const nlohmann::json& w : b.at("walls")) {
                BrickWall wall;
                wall.start = vec3(w.at("start"), "start");
                wall.alongZ = w.value("alongZ", false);
                wall.length = w.at("length").get<double>();
                wall.height = w.at("height").get<double>();
                wall.thickness = w.value("thickness", wall.thickness);
                wall.shiftFirstCourse = w.value("shiftFirstCourse", false);
                pattern.walls.push_back(wall);
            }
            pattern.openings = boxes(b, "openings");
            pattern.extraBoxes = boxes(b, "extraBoxes");
            for (const Box& brick : layBricks(pattern))
                out.pieces.push_back(boxPiece(brick));
            // Bricks come out of the layout with no contacts. Without this call only the pieces
            // touching the ground would survive the island removal below.
            linkTouchingBoxes(out.pieces);
        } else if (recipe.contains("voronoi")) {
            const nlohmann::json& v = recipe["voronoi"];
            VoronoiShape shape;
            const std::string kind = v.value("shape", "box");
            if (kind == "cylinder")
                shape.kind = VoronoiShape::Kind::Cylinder;
            else if (kind != "box")
                throw std::runtime_error("voronoi shape must be box or cylinder");
            // The bounds are the "min" and "max" of the voronoi object itself, not of a nested
            // box.
            shape.bounds = box(v);
            shape.cells = v.at("cells").get<int>();
            shape.openings = boxes(v, "openings");
            out.pieces = voronoiCut(shape, seed);
        } else {
            throw std::runtime_error("a recipe needs \"bricks\" or \"voronoi\"");
        }
        // Must run before the next call, which starts its search from the support flags set here.
        markGroundSupport(out.pieces, groundY);
        dropUnsupportedIslands(out.pieces);
    } catch (const nlohmann::json::exception& e) {
        // Only JSON errors (missing keys, wrong types) get the prefix. The runtime_errors thrown
        // above are not of this type and pass through with their own text.
        throw std::runtime_error(std::string("bad recipe: ") + e.what());
    }
    return out;
}

} // namespace fracture
