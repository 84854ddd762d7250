#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"

namespace dig {

class Material;

/// Draws a mesh at its object's world pose: a built-in shape, a generated mesh set by code (chunks, well
/// pieces), or a mesh from a file. Its look comes from `material`, else from a Material on the same object,
/// else plain white.
class MeshRenderer : public Component {
public:
    Ref<Material> material;     ///< shared material; empty means the object's own Material
    bool castShadows = true;
    bool receiveShadows = true;

    void created() override;
    void switchedOn() override;
    void switchedOff() override;

    /// The built-in shape by name ("box", "cylinder", "sphere", "capsule", "cone", "wedge", "plane").
    [[nodiscard]] std::string shapeText() const;
    /// Unknown names log one line and keep the current mesh.
    void setShapeText(std::string name);
    /// Draws a built-in shape.
    void setShape(MeshShape shape);
    /// A mesh file under the assets folder, "generated/wall.json" or "generated/wall.json#chunk3".
    [[nodiscard]] std::string meshFile() const { return meshFile_; }
    /// Draws a mesh read from a file (read at once, or when the component is made).
    void setMeshFile(std::string file);
    /// Replaces the mesh (a generated one, or another renderer's).
    void setMesh(MeshPtr mesh);
    /// The mesh drawn (shared; never null after creation).
    [[nodiscard]] const MeshPtr& mesh() const { return mesh_; }

    /// Material swap: draws with `m` from now on (nullptr: the object's own Material again).
    void setMaterial(Material* m);
    /// The material in use, or nullptr for plain white.
    [[nodiscard]] Material* activeMaterial() const;
    /// Main texture offset for this renderer only (tracks and water scroll their own copy).
    void setMainTextureOffset(glm::vec2 offset) { offset_ = offset; }
    /// This renderer's offset if set, else its material's.
    [[nodiscard]] glm::vec2 mainTextureOffset() const;

    /// True when the last visibility pass found it inside the main camera's view.
    [[nodiscard]] bool isVisible() const { return visible_; }
    /// Box around the mesh at the object's current pose (kept until the pose or the mesh changes).
    [[nodiscard]] const Bounds& worldBounds() const;

    /// The mesh member, for reflection (copies share the mesh).
    static MeshPtr MeshRenderer::*meshMember() { return &MeshRenderer::mesh_; }

    // Set by the visibility pass.
    void setVisible(bool v) { visible_ = v; }

private:
    void loadMeshFile();

    MeshPtr mesh_;
    std::string shape_ = "box";
    std::string meshFile_;
    std::optional<glm::vec2> offset_;
    bool visible_ = false;
    bool created_ = false;
    // worldBounds() as last worked out, for this transform version and mesh.
    mutable Bounds worldBounds_;
    mutable unsigned boundsVersion_ = 0;
    mutable std::uint64_t boundsMesh_ = 0;
    mutable bool boundsKnown_ = false;
};

} // namespace dig
