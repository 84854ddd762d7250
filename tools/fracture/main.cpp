// digsite_fracture: cuts breakable structures into chunks and writes their scene data.
//   digsite_fracture --assets DIR RECIPE.json...   (see scripts/make-structures)
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Recipe.h"
#include "StructureFiles.h"

namespace fs = std::filesystem;

// Takes an assets folder, an optional seed and recipe paths from the arguments, then carries one
// recipe at a time through parsing, cutting and conversion into two JSON documents, a mesh file
// and a prefab, both written under the assets folder. The same seed goes to every recipe. The
// first recipe that throws ends the run with code 2, and files written for earlier recipes stay.
int main(int argc, char** argv) {
    fs::path assets;
    std::uint64_t seed = 0;
    std::vector<fs::path> recipes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that comes last has no value to take, so it falls through to the final branch
        // and counts as a recipe path.
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--seed" && i + 1 < argc)
            seed = std::stoull(argv[++i]);
        else
            recipes.emplace_back(a);
    }
    if (assets.empty() || recipes.empty()) {
        std::cerr << "usage: digsite_fracture --assets DIR [--seed N] RECIPE.json...\n";
        return 2;
    }
    for (const fs::path& file : recipes) {
        try {
            std::ifstream in(file);
            if (!in) throw std::runtime_error("cannot read the file");
            const nlohmann::json recipe = nlohmann::json::parse(in);
            const fracture::CutStructure cut = fracture::cutFromRecipe(recipe, seed);
            // Kept relative to the assets folder because the prefab names the mesh by this same
            // string.
            const std::string meshFile = "generated/demolition/" + cut.name + ".json";
            const fracture::StructureFiles files =
                fracture::writeStructure(cut.pieces, cut.look, meshFile, recipe);
            // Opening an output stream does not create missing folders, so both must exist before
            // the writes.
            fs::create_directories(assets / "generated/demolition");
            fs::create_directories(assets / "prefabs/demolition");
            std::ofstream(assets / meshFile) << files.meshes.dump() << "\n";
            std::ofstream(assets / "prefabs/demolition" / (cut.name + ".json"))
                << files.prefab.dump(1) << "\n";
            int supports = 0;
            for (const fracture::Piece& p : cut.pieces)
                supports += p.support ? 1 : 0;
            std::cout << cut.name << ": " << cut.pieces.size() << " chunks, " << supports
                      << " on the ground\n";
        } catch (const std::exception& e) {
            std::cerr << file.string() << ": " << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}
