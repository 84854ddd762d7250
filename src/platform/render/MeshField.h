#pragma once
// A renderer's mesh as a reflected field: copies share the mesh (so a copied chunk or well piece keeps its
// generated mesh) and the state dump names it. Scene data sets meshes through "shape" or "meshFile".
#include "platform/data/FieldTraits.h"
#include "platform/render/Mesh.h"

namespace dig {

template <> struct FieldTraits<MeshPtr> {
    static constexpr const char* kind = "mesh";
    static void read(MeshPtr&, const nlohmann::json&, ReadContext& c) { c.fail("\"shape\" or \"meshFile\" instead of \"mesh\""); }
    static nlohmann::json write(const MeshPtr& v) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
    static bool assign(MeshPtr&, const Value&) { return false; }
    static void copy(MeshPtr& d, const MeshPtr& s, const RefRemap&) { d = s; }
    static int empty(const MeshPtr&) { return 0; }
};

} // namespace dig
