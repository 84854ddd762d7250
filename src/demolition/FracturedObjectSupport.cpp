// The break spread and the support walk of a structure.
#include <limits>

#include "demolition/FracturedChunk.h"
#include "demolition/FracturedObject.h"
#include "platform/core/Runtime.h"

namespace dig {

namespace {
// The rule on horizontal distance to a support chunk is off at or above this radius.
constexpr float kNoRadiusLimit = 1e16f;

// Depth-first walk over contacts, marking chunks through Visited. A neighbour that loses its draw
// stays unmarked, so another chunk of the spread may try it again.
struct SpreadWalk {
    const FracturedObject& structure;
    Random& random;
    std::vector<FracturedChunk*>& out;

    // Each step away from the hit makes a neighbour less likely to follow.
    void walk(FracturedChunk& chunk, int level) {
        if (chunk.Visited) return;
        chunk.Visited = true;
        for (size_t i = 0; i < chunk.ListAdjacentChunks.size(); ++i) {
            const AdjacencyInfo& a = chunk.ListAdjacentChunks[i];
            FracturedChunk* n = a.chunk.get();
            if (!n || n->Visited || !n->isDestructible() || !(a.fArea > structure.ChunkConnectionMinArea))
                continue;
            const float r = random.value();
            // With a strength of 0.3 the draw must be above 0.3 at level 1, 0.6 at level 2 and 0.9
            // at level 3; at level 4 it would need 1.2, so the spread ends.
            if (r > structure.ChunkConnectionStrength * static_cast<float>(level)) {
                walk(*n, level + 1);
                // Added after its own walk, so chunks farther along a branch break before the one
                // that led to them.
                out.push_back(n);
            }
        }
    }
};

struct GroupWalk {
    float minArea;
    std::vector<FracturedChunk*> members;
    std::vector<FracturedChunk*> supports;

    void walk(FracturedChunk& chunk) {
        if (chunk.Visited) return;
        chunk.Visited = true;
        members.push_back(&chunk);
        if (chunk.IsSupportChunk) supports.push_back(&chunk);
        for (size_t i = 0; i < chunk.ListAdjacentChunks.size(); ++i) {
            const AdjacencyInfo& a = chunk.ListAdjacentChunks[i];
            FracturedChunk* n = a.chunk.get();
            // A contact of exactly the minimum area still supports, while the break spread needs a
            // larger one.
            if (n && n->FracturedObjectSource && a.fArea >= minArea) walk(*n);
        }
    }
};

float horizontalDistanceSquared(const FracturedChunk& a, const FracturedChunk& b) {
    const glm::vec3 d = a.transform().position() - b.transform().position();
    return d.x * d.x + d.z * d.z;
}
} // namespace

// Both walks use the same marks, so each has to clear them before it starts.
void FracturedObject::clearMarks() {
    for (const auto& c : ListFracturedChunks)
        if (FracturedChunk* chunk = c.get()) chunk->Visited = false;
}

std::vector<FracturedChunk*> FracturedObject::breakSpread(FracturedChunk& hit) {
    clearMarks();
    std::vector<FracturedChunk*> out;
    SpreadWalk{*this, runtime().random(), out}.walk(hit, 1);
    out.push_back(&hit);
    return out;
}

void FracturedObject::supportWalk(bool marking) {
    // Without neighbour lists each chunk would look cut off from support and break loose.
    if (!GenerateChunkConnectionInfo) return;
    // Held as Ref because a hook called during a detachment may destroy a chunk that is still
    // waiting here.
    std::vector<Ref<FracturedChunk>> pending;
    for (const auto& c : ListFracturedChunks)
        if (FracturedChunk* chunk = c.get(); chunk && !chunk->IsDetachedChunk && !chunk->IsSupportChunk)
            pending.push_back(chunk);
    clearMarks();

    const float radiusSq = ChunkHorizontalRadiusSupportStrength * ChunkHorizontalRadiusSupportStrength;
    auto breakOrMark = [marking](FracturedChunk& chunk) {
        if (marking)
            chunk.IsNonSupportedChunk = true;
        else
            chunk.DetachFromObject(false);
    };
    for (size_t next = 0; next < pending.size(); ++next) {
        FracturedChunk* first = pending[next].get();
        // Chunks that went away, broke loose meanwhile or already belong to a walked group are done.
        if (!first) continue;
        if (first->IsDetachedChunk) {
            first->IsNonSupportedChunk = true;
            continue;
        }
        if (first->Visited) continue;
        GroupWalk group{ChunkConnectionMinArea, {}, {}};
        // The whole group is gathered before anything breaks, because detaching empties the lists
        // this walk follows.
        group.walk(*first);
        if (group.supports.empty()) {
            for (FracturedChunk* c : group.members)
                breakOrMark(*c);
            continue;
        }
        if (ChunkHorizontalRadiusSupportStrength >= kNoRadiusLimit) continue;
        for (FracturedChunk* c : group.members) {
            if (c->IsSupportChunk) continue;
            float nearest = std::numeric_limits<float>::infinity();
            for (const FracturedChunk* s : group.supports)
                nearest = std::min(nearest, horizontalDistanceSquared(*c, *s));
            // Height plays no part: a radius of 2 m gives 4, so a chunk 1.5 m away in both x and z
            // from its nearest support has 4.5 and goes.
            if (nearest > radiusSq) breakOrMark(*c);
        }
    }
}

} // namespace dig
