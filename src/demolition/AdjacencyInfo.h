#pragma once
#include "platform/core/Object.h"
#include "platform/data/FieldTraits.h"

namespace dig {

class FracturedChunk;

/// One neighbour of a chunk: the chunk it touches and the area of the face they share (square metres).
struct AdjacencyInfo {
    Ref<FracturedChunk> chunk;
    float fArea = 0.0f;
};

/// Scene data: {"chunk": object path, "fArea": square metres}.
template <> struct FieldTraits<AdjacencyInfo> {
    static constexpr const char* kind = "adjacency";
    static void read(AdjacencyInfo& v, const nlohmann::json& j, ReadContext& c);
    static nlohmann::json write(const AdjacencyInfo& v);
    static bool assign(AdjacencyInfo&, const Value&) { return false; }
    static void copy(AdjacencyInfo& d, const AdjacencyInfo& s, const RefRemap& remap);
    static int empty(const AdjacencyInfo& v) { return v.chunk ? 0 : 1; }
};

} // namespace dig
