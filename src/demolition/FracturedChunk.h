#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "demolition/AdjacencyInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class FracturedObject;
class GameManager;
class RigidBody;

/// One pre-cut piece of a breakable structure. Attached, it is a kinematic part of the structure that knows
/// its neighbours; a hard hit or the loss of its support breaks it loose into an ordinary falling body.
/// Every chunk that breaks loose adds 1 to the shared `count` and makes the mission tracker update.
class FracturedChunk : public Component {
public:
    Ref<FracturedObject> FracturedObjectSource;    ///< the structure it belongs to
    bool DontDeleteAfterBroken = false;            ///< a loose chunk gets no lifetime and stays
    bool IsSupportChunk = false;                   ///< rests on the ground or a fixed support
    bool IsNonSupportedChunk = false;              ///< loose, or marked as having no support
    bool IsDetachedChunk = false;                  ///< loose
    bool Visited = false;                          ///< walk mark of the break spread and the support walk
    std::vector<AdjacencyInfo> ListAdjacentChunks; ///< neighbours with their contact areas

    // The prepared pose, written by the preparation tool.
    glm::vec3 m_v3InitialLocalPosition{0.0f};
    glm::quat m_qInitialLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_v3InitialLocalScale{1.0f};
    bool m_bInitialLocalRotScaleInitialized = false;

    /// The shared number of chunks that broke loose in `runtime` (restarted when a level's chunks are made).
    [[nodiscard]] static int& count(Runtime& runtime);

    void created() override;
    void frame() override;
    void collisionEntered(const Collision& contact) override;

    /// Breaks this chunk loose; with `bCheckStructureIntegrity` a support check is marked due.
    void DetachFromObject(bool bCheckStructureIntegrity);
    /// Breakable at all: not a support chunk of a structure whose support chunks are indestructible.
    [[nodiscard]] bool isDestructible() const;
    /// The neighbour list as it was when the chunk was made.
    [[nodiscard]] const std::vector<AdjacencyInfo>& originalNeighbours() const {
        return ListAdjacentChunksCopy;
    }
    /// Seconds spent off screen while loose.
    [[nodiscard]] float invisibleSeconds() const { return m_fInvisibleTimer; }
    [[nodiscard]] RigidBody* body() const;

    /// Removes every neighbour entry pointing at `other` (it broke loose).
    void forgetNeighbour(const FracturedChunk* other);

private:
    void hitWhileAttached(const Collision& c, float speed, float otherMass);

    std::vector<AdjacencyInfo> ListAdjacentChunksCopy;
    float m_fInvisibleTimer = 0.0f;
    bool m_bNonSupportedChunkStored = false;
    Ref<GameManager> gm;
};

} // namespace dig
