/*
 * Holds the mesh a renderer draws and registers the renderer with RenderWorld while it is switched
 * on. Shape, file and code setters all end by replacing the same mesh pointer, and a failed lookup
 * leaves the old one in place. World bounds are worked out on demand and kept until the pose or
 * mesh changes.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshField.h"
#include "platform/render/RenderWorld.h"

namespace dig {

DIG_REGISTER_TYPE(MeshRenderer, t) {
    t.property("shape", &MeshRenderer::shapeText, &MeshRenderer::setShapeText);
    t.property("meshFile", &MeshRenderer::meshFile, &MeshRenderer::setMeshFile);
    t.optionalField("material", &MeshRenderer::material); // empty: the Material on the same object
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
    // Last, so that a copy ends with the original's mesh whatever the shape fields said.
    t.field("mesh", MeshRenderer::meshMember());
}

// The file wins over a mesh already set. The shape is the fallback when there is still no mesh,
// and it is found because `shape_` starts as "box" and changes only to names from shapeName().
void MeshRenderer::created() {
    created_ = true;
    if (!meshFile_.empty()) loadMeshFile();
    if (!mesh_) setShapeText(shape_);
}

void MeshRenderer::switchedOn() { runtime().service<RenderWorld>().add(*this); }
void MeshRenderer::switchedOff() { runtime().service<RenderWorld>().remove(*this); }

std::string MeshRenderer::shapeText() const { return shape_; }

void MeshRenderer::setShapeText(std::string name) {
    const auto shape = shapeByName(name);
    if (!shape) {
        if (Runtime* rt = Runtime::current()) rt->log().write("MeshRenderer: unknown shape " + name);
        return;
    }
    setShape(*shape);
}

void MeshRenderer::setShape(MeshShape shape) {
    shape_ = shapeName(shape);
    mesh_ = shapeMesh(shape);
}

void MeshRenderer::setMeshFile(std::string file) {
    meshFile_ = std::move(file);
    // Before created() the object is still being built; the file is read then.
    if (created_ && !meshFile_.empty()) loadMeshFile();
}

void MeshRenderer::setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

void MeshRenderer::loadMeshFile() {
    Runtime& rt = runtime();
    std::string error;
    MeshPtr m = rt.service<RenderWorld>().meshFiles().get(rt.config().assetsDir, meshFile_, error);
    if (!m) {
        rt.log().write("MeshRenderer on " + object().path() + ": " + error);
        return;
    }
    mesh_ = std::move(m);
}

void MeshRenderer::setMaterial(Material* m) { material = m; }

Material* MeshRenderer::activeMaterial() const {
    if (Material* m = material.get()) return m;
    return getComponent<Material>();
}

glm::vec2 MeshRenderer::mainTextureOffset() const {
    // Tests whether an offset was set, not its value, so a set (0, 0) still overrides the
    // material's.
    if (offset_) return *offset_;
    const Material* m = activeMaterial();
    return m ? m->textureOffset : glm::vec2(0.0f);
}

const Bounds& MeshRenderer::worldBounds() const {
    static const Bounds none;
    if (!mesh_) return none;
    const Transform& t = transform();
    // The flag covers the first call, when the stored version 0 could match by chance. Mesh ids
    // are unique, so a swapped mesh is noticed even at a reused address.
    if (!boundsKnown_ || boundsVersion_ != t.version() || boundsMesh_ != mesh_->id()) {
        worldBounds_ = mesh_->bounds().transformed(t.worldMatrix());
        boundsVersion_ = t.version();
        boundsMesh_ = mesh_->id();
        boundsKnown_ = true;
    }
    return worldBounds_;
}

} // namespace dig
