#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/render/Mesh.h"

namespace dig {

/// Generated meshes (structure chunks, well pieces) stored as JSON. One mesh:
///   {"positions": [x, y, z, ...], "indices": [i, ...], "normals": [...], "uvs": [u, v, ...]}
/// (normals and uvs optional; missing normals are computed), or several by name:
///   {"meshes": {"chunk0": {...}, "chunk1": {...}}}
/// A renderer names one as "file.json" or "file.json#chunk0".
class MeshFileCache {
public:
    /// The mesh named by `reference` under `assetsDir`, read once and then shared. On failure returns
    /// nullptr and sets `error` to one line naming the file and the fault.
    [[nodiscard]] MeshPtr get(const std::filesystem::path& assetsDir, const std::string& reference, std::string& error);
    /// Meshes read so far.
    [[nodiscard]] size_t size() const { return meshes_.size(); }

private:
    std::map<std::string, MeshPtr, std::less<>> meshes_;
};

/// Reads every mesh of one file; throws std::runtime_error with a one-line reason.
[[nodiscard]] std::map<std::string, MeshPtr> readMeshFile(const std::filesystem::path& file);

} // namespace dig
