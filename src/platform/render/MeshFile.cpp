/*
 * Turns JSON mesh text into shared meshes and keeps them by reference string. A lookup that misses
 * the cache resolves the path, parses the whole file, stores every mesh in it and looks again, so
 * the neighbours of the requested mesh are ready too. Parsing checks array sizes and index ranges
 * and throws on a fault; the lookup turns that into its error text. Nothing is stored from a file
 * that fails, so asking again reads it again.
 */
#include "platform/render/MeshFile.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/data/AssetFile.h"
#include "platform/data/QuotedText.h"

namespace dig {

namespace {
// An absent key and an empty array both give an empty vector, which parseOne takes as "not
// supplied".
std::vector<float> numbers(const nlohmann::json& j, const char* key, size_t groupSize, const std::string& where) {
    std::vector<float> out;
    if (!j.contains(key)) return out;
    const auto& a = j.at(key);
    // Seven numbers in groups of three leave a remainder of 1 and are refused, so parseOne can
    // divide the size exactly.
    if (!a.is_array() || a.size() % groupSize != 0)
        throw std::runtime_error(where + ": \"" + key + "\" must be an array of " + std::to_string(groupSize) +
                                 "-number groups");
    out.reserve(a.size());
    for (const auto& v : a) {
        if (!v.is_number()) throw std::runtime_error(where + ": \"" + key + "\" holds a non-number");
        out.push_back(v.get<float>());
    }
    return out;
}

MeshPtr parseOne(const nlohmann::json& j, const std::string& name, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": a mesh must be an object");
    const auto pos = numbers(j, "positions", 3, where);
    const auto nrm = numbers(j, "normals", 3, where);
    const auto uvs = numbers(j, "uvs", 2, where);
    if (pos.empty()) throw std::runtime_error(where + ": \"positions\" is missing or empty");
    const size_t count = pos.size() / 3;
    if (!nrm.empty() && nrm.size() / 3 != count) throw std::runtime_error(where + ": \"normals\" count differs");
    if (!uvs.empty() && uvs.size() / 2 != count) throw std::runtime_error(where + ": \"uvs\" count differs");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->vertices.resize(count);
    // Where normals or uvs were not supplied, the vertex keeps its defaults.
    for (size_t i = 0; i < count; ++i) {
        mesh->vertices[i].position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
        if (!nrm.empty()) mesh->vertices[i].normal = {nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]};
        if (!uvs.empty()) mesh->vertices[i].uv = {uvs[i * 2], uvs[i * 2 + 1]};
    }
    if (!j.contains("indices") || !j.at("indices").is_array() || j.at("indices").size() % 3 != 0)
        throw std::runtime_error(where + ": \"indices\" must be an array of index triples");
    for (const auto& v : j.at("indices")) {
        // Compared in 64 bits before narrowing, so 4294967296 cannot wrap to 0 and pass. With 4
        // vertices, 0 to 3 are accepted; -1 and 1.0 fail the unsigned test.
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() >= count)
            throw std::runtime_error(where + ": an index is not a vertex number below " + std::to_string(count));
        mesh->indices.push_back(v.get<std::uint32_t>());
    }
    // Normals are summed from the triangles, so the indices must be in place first.
    if (nrm.empty()) mesh->computeNormals();
    mesh->computeBounds();
    return mesh;
}
} // namespace

std::map<std::string, MeshPtr> readMeshFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(file.string() + ": not valid JSON");
    std::map<std::string, MeshPtr> out;
    if (j.is_object() && j.contains("meshes")) {
        if (!j.at("meshes").is_object()) throw std::runtime_error(file.string() + ": \"meshes\" must be an object");
        for (const auto& [name, m] : j.at("meshes").items())
            out.emplace(name, parseOne(m, name, file.string() + "#" + name));
    } else {
        out.emplace("", parseOne(j, file.stem().string(), file.string()));
    }
    return out;
}

MeshPtr MeshFileCache::get(const std::filesystem::path& assetsDir, const std::string& reference, std::string& error) {
    if (auto it = meshes_.find(reference); it != meshes_.end()) return it->second;
    // "a.json#b" splits into "a.json" and "b". Without '#', `hash` is npos and substr takes the
    // whole reference as the file.
    const auto hash = reference.find('#');
    const std::string file = reference.substr(0, hash);
    const std::string name = hash == std::string::npos ? std::string() : reference.substr(hash + 1);
    // Scene data names regular files inside the assets folder only, wherever its links lead.
    const AssetFile found = resolveAssetFile(assetsDir, file);
    if (!found) {
        error = "mesh file " + quoteText(file) + " must be " + std::string(expectedInstead(found.fault));
        return nullptr;
    }
    try {
        auto all = readMeshFile(found.path);
        // Stored only once the whole file has parsed, so one bad mesh rejects them all. Named
        // meshes get "file#name" keys; a bare file name matches only a single-mesh file.
        for (auto& [n, m] : all) meshes_[n.empty() ? file : file + "#" + n] = m;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (auto it = meshes_.find(reference); it != meshes_.end()) return it->second;
    error = "mesh file " + file + " has no mesh named " + name;
    return nullptr;
}

} // namespace dig
