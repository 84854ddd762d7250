/*
 * Takes a chunk from its prepared pose to a loose falling body. A collision is judged against the
 * structure's limits: while attached, a hard enough one goes to breakFromHit(), which calls back
 * into DetachFromObject(); once loose, it goes to looseChunkHit(). Detaching removes the chunk
 * from its neighbours' lists, tells the structure, raises the shared count and updates the mission
 * tracker. After that the chunk goes when its DieTimer runs out or when it stays out of sight too
 * long, whichever comes first.
 */
#include "demolition/FracturedChunk.h"

#include <algorithm>
#include <limits>

#include "demolition/CollisionInfo.h"
#include "demolition/DieTimer.h"
#include "demolition/FracturedObject.h"
#include "flow/GameManager.h"
#include "flow/LooseChunkCount.h"
#include "flow/MissionAI.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace dig {

// The number lives in a service of the runtime, so separate runtimes count separately.
int& FracturedChunk::count(Runtime& runtime) {
    return runtime.service<LooseChunkCount>().count;
}

RigidBody* FracturedChunk::body() const {
    return getComponent<RigidBody>();
}

void FracturedChunk::created() {
    IsDetachedChunk = false;
    transform().setLocalPosition(m_v3InitialLocalPosition);
    if (m_bInitialLocalRotScaleInitialized) {
        transform().setLocalRotation(m_qInitialLocalRotation);
        transform().setLocalScale(m_v3InitialLocalScale);
    }
    // Detaching empties this list and shortens the neighbours' lists, so originalNeighbours()
    // needs a copy from before the first break.
    ListAdjacentChunksCopy = ListAdjacentChunks;
    m_fInvisibleTimer = 0.0f;
    m_bNonSupportedChunkStored = IsNonSupportedChunk;
    // Creating a level's chunks restarts the count the demolition levels' progress is made of.
    count(runtime()) = 0;
    gm = runtime().findObjectOfType<GameManager>();
}

void FracturedChunk::frame() {
    // Most chunks of a level stand in their structure all the while: they need no look at their renderer.
    const FracturedObject* structure = IsDetachedChunk ? FracturedObjectSource.get() : nullptr;
    const MeshRenderer* renderer = structure ? getComponent<MeshRenderer>() : nullptr;
    // A missing or switched-off renderer counts as out of sight.
    const bool visible = renderer && renderer->activeAndEnabled() && renderer->isVisible();
    if (!structure || visible) {
        m_fInvisibleTimer = 0.0f;
        return;
    }
    // The time must be unbroken: with a limit of 3 s, being seen after 2.9 s starts it again from
    // 0.
    m_fInvisibleTimer += runtime().time().deltaTime();
    if (m_fInvisibleTimer > structure->EventDetachedOffscreenLifeTime) runtime().destroy(object());
}

void FracturedChunk::collisionEntered(const Collision& c) {
    FracturedObject* structure = FracturedObjectSource.get();
    // The structure reads points[0] of the record, so a collision without points has to stop here.
    if (!structure || c.pointCount == 0) return;
    const FracturedChunk* otherChunk =
        c.otherObject ? c.otherObject->getComponent<FracturedChunk>() : nullptr;
    // Two attached chunks touch all the time; that is no hit.
    if (otherChunk && c.otherBody && c.otherBody->isKinematic() && !IsDetachedChunk) return;
    // Something without a body (the ground, a wall) is as heavy as the world.
    const float otherMass = c.otherBody ? c.otherBody->mass() : std::numeric_limits<float>::infinity();
    const float speed = glm::length(c.relativeVelocity);
    if (!IsDetachedChunk) {
        // Rubble of the same structure falling on it never breaks it.
        if (otherChunk && otherChunk->IsDetachedChunk && otherChunk->FracturedObjectSource.get() == structure)
            return;
        // Both limits are strict: with a minimum of 1 m/s, a hit at exactly 1 does nothing.
        // Infinite mass passes any finite limit, so for the ground or a wall the speed decides.
        if (speed > structure->EventDetachMinVelocity && otherMass > structure->EventDetachMinMass &&
            body() && isDestructible()) {
            CollisionInfo record{this, c, true, false};
            structure->breakFromHit(*this, record, speed);
        }
        return;
    }
    if (speed > structure->EventDetachedMinVelocity && otherMass > structure->EventDetachedMinMass) {
        CollisionInfo record{this, c, false, false};
        structure->looseChunkHit(record);
    }
}

// Without a structure, only a chunk that is not a support can break.
bool FracturedChunk::isDestructible() const {
    const FracturedObject* structure = FracturedObjectSource.get();
    return (structure && !structure->SupportChunksAreIndestructible) || !IsSupportChunk;
}

void FracturedChunk::forgetNeighbour(const FracturedChunk* other) {
    std::erase_if(ListAdjacentChunks, [other](const AdjacencyInfo& a) { return a.chunk.get() == other; });
}

void FracturedChunk::DetachFromObject(bool bCheckStructureIntegrity) {
    RigidBody* rb = body();
    // A chunk that is already loose returns here, so breakFromHit() can reach the hit chunk twice
    // without it being counted twice.
    if (!isDestructible() || IsDetachedChunk || !rb) return;
    m_bNonSupportedChunkStored = IsNonSupportedChunk;
    transform().setParent(nullptr, true);
    rb->setKinematic(false);
    IsNonSupportedChunk = true;
    IsDetachedChunk = true;
    // The neighbours drop their entries for this chunk while its own list still names them; later
    // walks then cannot pass through it.
    for (const AdjacencyInfo& a : ListAdjacentChunks)
        if (FracturedChunk* n = a.chunk.get()) n->forgetNeighbour(this);
    ListAdjacentChunks.clear();

    FracturedObject* structure = FracturedObjectSource.get();
    if (structure) structure->chunkDetached(bCheckStructureIntegrity);
    if (structure && !DontDeleteAfterBroken) {
        // Limits of 8 and 12 give each loose chunk its own lifetime between the two, so the rubble
        // of one hit does not vanish all at once.
        auto& timer = object().addComponent<DieTimer>();
        timer.SecondsToDie = runtime().random().range(structure->EventDetachedMinLifeTime,
                                                      structure->EventDetachedMaxLifeTime);
    }
    // Raised before the tracker updates, so that this chunk is already counted then.
    ++count(runtime());
    MissionAI::updateRegistered(runtime());
}

DIG_REGISTER_TYPE(FracturedChunk, t) {
    t.field("FracturedObjectSource", &FracturedChunk::FracturedObjectSource);
    t.field("DontDeleteAfterBroken", &FracturedChunk::DontDeleteAfterBroken);
    t.field("IsSupportChunk", &FracturedChunk::IsSupportChunk);
    t.field("IsNonSupportedChunk", &FracturedChunk::IsNonSupportedChunk);
    t.field("IsDetachedChunk", &FracturedChunk::IsDetachedChunk);
    t.field("Visited", &FracturedChunk::Visited);
    t.field("ListAdjacentChunks", &FracturedChunk::ListAdjacentChunks);
    t.field("m_v3InitialLocalPosition", &FracturedChunk::m_v3InitialLocalPosition);
    t.field("m_qInitialLocalRotation", &FracturedChunk::m_qInitialLocalRotation);
    t.field("m_v3InitialLocalScale", &FracturedChunk::m_v3InitialLocalScale);
    t.field("m_bInitialLocalRotScaleInitialized", &FracturedChunk::m_bInitialLocalRotScaleInitialized);
    t.method("DetachFromObject", &FracturedChunk::DetachFromObject);
}

} // namespace dig
