#pragma once
#include <string>
#include <vector>

#include "demolition/EffectInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class FracturedChunk;
struct CollisionInfo;

/// A breakable structure: the root of a set of pre-cut chunks held together as one object. A hard hit breaks
/// the hit chunk loose with a random spread of its neighbours; chunks that lose their path to a support chunk
/// follow at the next frame. Drawn as one whole mesh until the first chunk breaks loose.
class FracturedObject : public Component {
public:
    bool StartStatic = true;                 ///< false: run the support check once when first active
    bool GenerateChunkConnectionInfo = true; ///< the chunks carry neighbour lists
    float ChunkConnectionMinArea = 0.0f;     ///< m²; smaller contacts neither spread breaks nor support
    float ChunkConnectionStrength = 0.8f;    ///< against the break spread; 1 or more stops it
    float ChunkHorizontalRadiusSupportStrength = 1e16f; ///< m from the nearest support chunk; 1e16 = no limit
    bool SupportChunksAreIndestructible = true;
    float EventDetachMinMass = 1.0f;                 ///< kg a hitting body must exceed
    float EventDetachMinVelocity = 1.0f;             ///< m/s a hit must exceed
    float EventDetachExitForce = 0.0f;               ///< push per m/s of hit speed, N
    float EventDetachUpwardsModifier = 0.0f;         ///< m the push centre is lowered, so chunks lift
    std::string EventDetachSound;                    ///< clip played where a breaking hit lands
    std::vector<EffectInfo> EventDetachEffectsArray; ///< one is copied where a breaking hit lands
    std::string EventDetachCollisionCallMethod;      ///< called with the record before a chunk breaks loose
    Ref<GameObject> EventDetachCollisionCallObject;
    float EventDetachedMinLifeTime = 8.0f;            ///< s a loose chunk lives at least
    float EventDetachedMaxLifeTime = 12.0f;           ///< s a loose chunk lives at most
    float EventDetachedOffscreenLifeTime = 3.0f;      ///< s a loose chunk may stay off screen
    float EventDetachedMinMass = 1.0f;                ///< kg, for a loose chunk's hit to be heard
    float EventDetachedMinVelocity = 1.0f;            ///< m/s, for a loose chunk's hit to be heard
    int EventDetachedMaxSounds = 4;                   ///< loose-chunk sounds at once
    std::vector<std::string> EventDetachedSoundArray; ///< clips for a loose chunk's hit
    int EventDetachedMaxEffects = 4;                  ///< loose-chunk effects at once
    std::vector<EffectInfo> EventDetachedEffectsArray;
    std::string EventDetachedCollisionCallMethod; ///< called with the record of a loose chunk's hit
    Ref<GameObject> EventDetachedCollisionCallObject;
    std::string EventDetachedAnyCallMethod; ///< called without argument whenever a chunk breaks loose
    Ref<GameObject> EventDetachedAnyCallObject;
    std::vector<Ref<FracturedChunk>> ListFracturedChunks; ///< every chunk of the structure
    Ref<GameObject> SingleMeshObject;                     ///< whole mesh drawn while nothing has broken
    bool IsUsingSingleMeshObjectDraw = false;             ///< the whole mesh is drawn now

    void started() override;
    void frame() override;

    /// With false only marks a support check as due at the next frame; with true runs it at once.
    void CheckDetachNonSupportedChunks(bool bForceImmediate);
    /// Runs the support walk flagging unsupported chunks (`IsNonSupportedChunk`) without breaking them.
    void MarkNonSupportedChunks();

    // Called by the chunks.
    /// A breaking hit on attached `hit` at speed `speed` m/s: the hit chunk and its spread break loose.
    void breakFromHit(FracturedChunk& hit, CollisionInfo& record, float speed);
    /// A loose chunk hit something hard enough to be heard.
    void looseChunkHit(CollisionInfo& record);
    /// A chunk of this structure broke loose.
    void chunkDetached(bool checkIntegrity);

    /// A support check is waiting for the next frame.
    [[nodiscard]] bool supportCheckDue() const { return m_bCheckDetachNonSupportedChunkds; }
    /// Some chunk has broken loose.
    [[nodiscard]] bool hasBroken() const { return m_bDetached; }
    /// The chunks that would break loose with `hit`, in breaking order with `hit` last (draws random
    /// numbers).
    [[nodiscard]] std::vector<FracturedChunk*> breakSpread(FracturedChunk& hit);

private:
    void supportWalk(bool marking);
    void showWholeMesh(bool whole);
    void reportHit(CollisionInfo& record);
    void copyEffect(const EffectInfo& entry, glm::vec3 at, float* slotTimer);
    void playAt(const std::string& clip, glm::vec3 at, float volume);
    void clearMarks();

    bool m_bCheckDetachNonSupportedChunkds = false;
    bool m_bExploded = false;
    bool m_bDetached = false;
    std::vector<float> m_afFreeChunkSoundTimers;
    std::vector<float> m_afFreeChunkEffectTimers;
};

} // namespace dig
