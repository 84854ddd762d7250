/*
 * Breaks a structure apart and plays the sounds and effects that go with it. A chunk passes a
 * breaking hit to breakFromHit(), which calls the hook, gathers the spread and detaches chunk by
 * chunk; each detachment comes back through chunkDetached(), which swaps the whole mesh for the
 * chunks and can mark a support check as due. The next frame() runs that check once, then ages the
 * slots that limit how many sounds and effects loose chunks have at a time.
 */
#include "demolition/FracturedObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "demolition/CollisionInfo.h"
#include "demolition/DieTimer.h"
#include "demolition/FracturedChunk.h"
#include "demolition/RecordCall.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/data/Reflect.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace dig {

namespace {
// Lifetimes this close to 0 mean "the effect stays".
constexpr float kNoLifetime = 1e-4f;
// Rubble landing is heard softer than the hit that broke it loose.
constexpr float kLooseHitVolume = 0.5f;
// A slot whose effect stays is busy for good.
constexpr float kBusyForGood = std::numeric_limits<float>::max();

// Both ends must be near 0: a range of 0 to 5 s still gives a copy with a lifetime.
bool staysForGood(const EffectInfo& e) {
    return std::abs(e.MinLifeTime) < kNoLifetime && std::abs(e.MaxLifeTime) < kNoLifetime;
}
// A missing object or renderer is passed over, and a renderer already in the wanted state is left
// alone.
void setRenderer(GameObject* o, bool on) {
    if (!o) return;
    if (auto* r = o->getComponent<MeshRenderer>(); r && r->enabled() != on) r->setEnabled(on);
}
} // namespace

void FracturedObject::started() {
    m_bCheckDetachNonSupportedChunkds = false;
    m_bExploded = false;
    m_bDetached = false;
    showWholeMesh(true);
    // This check can already break chunks, which sets m_bDetached and hides the whole mesh, so it
    // has to follow the resets above.
    if (!StartStatic) CheckDetachNonSupportedChunks(true);
    // A timer of 0 marks a free slot; a negative maximum gives no slots.
    m_afFreeChunkSoundTimers.assign(static_cast<size_t>(std::max(0, EventDetachedMaxSounds)), 0.0f);
}

void FracturedObject::frame() {
    if (m_bCheckDetachNonSupportedChunkds) {
        // Cleared before the walk, so that a check asked for by a hook during the walk stays due
        // for the next frame.
        m_bCheckDetachNonSupportedChunkds = false;
        CheckDetachNonSupportedChunks(true);
    }
    const auto sounds = static_cast<size_t>(std::max(0, EventDetachedMaxSounds));
    const auto effects = static_cast<size_t>(std::max(0, EventDetachedMaxEffects));
    // Follows a maximum changed during play: growing adds free slots, shrinking drops the last
    // ones with whatever time they had left.
    if (m_afFreeChunkSoundTimers.size() != sounds) m_afFreeChunkSoundTimers.resize(sounds, 0.0f);
    if (m_afFreeChunkEffectTimers.size() != effects) m_afFreeChunkEffectTimers.resize(effects, 0.0f);
    const float dt = runtime().time().deltaTime();
    // A timer stops falling once it is below 0; at 0 or less its slot is free.
    for (float& t : m_afFreeChunkSoundTimers)
        if (t >= 0.0f) t -= dt;
    for (float& t : m_afFreeChunkEffectTimers)
        if (t >= 0.0f) t -= dt; // a slot busy for good stays at the largest float
}

// Requests with false only set the flag, so several breaks in one frame share a single walk.
void FracturedObject::CheckDetachNonSupportedChunks(bool bForceImmediate) {
    if (!bForceImmediate) {
        m_bCheckDetachNonSupportedChunkds = true;
        return;
    }
    supportWalk(false);
}

void FracturedObject::MarkNonSupportedChunks() {
    supportWalk(true);
}

// Switches renderers only, the objects themselves stay as they are. Without a whole mesh the
// chunks are drawn even when `whole` is asked for.
void FracturedObject::showWholeMesh(bool whole) {
    GameObject* single = SingleMeshObject.get();
    if (!single) whole = false; // nothing else to draw
    setRenderer(single, whole);
    for (const auto& c : ListFracturedChunks)
        if (FracturedChunk* chunk = c.get()) setRenderer(&chunk->object(), !whole);
    IsUsingSingleMeshObjectDraw = whole;
}

// Runs in the middle of DetachFromObject(): the chunk is loose and unlinked, but has no DieTimer
// yet and is not counted, so the hook called here still finds the old count.
void FracturedObject::chunkDetached(bool checkIntegrity) {
    m_bDetached = true;
    if (IsUsingSingleMeshObjectDraw) showWholeMesh(false);
    if (!EventDetachedAnyCallMethod.empty())
        if (GameObject* target = EventDetachedAnyCallObject.get())
            callWithoutArgument(*target, EventDetachedAnyCallMethod, "FracturedObject");
    // The support walk detaches with false, so its own breaks do not ask for another walk.
    if (checkIntegrity) CheckDetachNonSupportedChunks(false);
}

void FracturedObject::breakFromHit(FracturedChunk& hit, CollisionInfo& record, float speed) {
    reportHit(record);
    if (record.bCancelCollisionEvent) return;
    // The spread is found through the neighbour lists, and detaching the hit chunk empties its
    // list, so the spread has to be gathered first.
    std::vector<FracturedChunk*> spread = breakSpread(hit);
    hit.DetachFromObject(true);
    const glm::vec3 point = record.collisionInfo.points[0].point;
    // The hit chunk is last in the spread. Already loose by then, it is neither reported nor
    // detached again, but it still gets its push.
    for (FracturedChunk* chunk : spread) {
        record.chunk = chunk;
        record.bIsMain = false;
        // One record serves the whole spread; without this reset, one cancelled chunk would keep
        // all later ones attached.
        record.bCancelCollisionEvent = false;
        if (chunk != &hit) reportHit(record);
        if (record.bCancelCollisionEvent) continue;
        chunk->DetachFromObject(true);
        // Detaching can be refused, so only a chunk that is really loose is pushed. A hit at 5 m/s
        // with an exit force of 20 pushes with 100.
        if (RigidBody* rb = chunk->body(); rb && chunk->IsDetachedChunk)
            rb->pushAwayFrom(point, speed * EventDetachExitForce, 0.0f, EventDetachUpwardsModifier);
    }
}

void FracturedObject::reportHit(CollisionInfo& record) {
    if (!EventDetachCollisionCallMethod.empty())
        if (GameObject* target = EventDetachCollisionCallObject.get())
            callWithRecord(*target, EventDetachCollisionCallMethod, record, "FracturedObject");
    // A cancel also silences the hit. Chunks of the spread stop here too, so one hit gives at most
    // one sound and one effect however many chunks follow.
    if (record.bCancelCollisionEvent || !record.bIsMain) return;
    const glm::vec3 point = record.collisionInfo.points[0].point;
    if (!EventDetachSound.empty()) playAt(EventDetachSound, point, 1.0f);
    if (!EventDetachEffectsArray.empty()) {
        // The pick is used as an index, so it has to stay below the size: three effects need 0 to
        // 2.
        const int pick = runtime().random().range(0, static_cast<int>(EventDetachEffectsArray.size()));
        copyEffect(EventDetachEffectsArray[static_cast<size_t>(pick)], point, nullptr);
    }
}

// The hook is called for every hit that gets here; the slots hold back only the sound and the
// effect.
void FracturedObject::looseChunkHit(CollisionInfo& record) {
    if (!EventDetachedCollisionCallMethod.empty())
        if (GameObject* target = EventDetachedCollisionCallObject.get())
            callWithRecord(*target, EventDetachedCollisionCallMethod, record, "FracturedObject");
    const glm::vec3 point = record.collisionInfo.points[0].point;
    if (!EventDetachedSoundArray.empty()) {
        const auto slot = std::find_if(m_afFreeChunkSoundTimers.begin(), m_afFreeChunkSoundTimers.end(),
                                       [](float t) { return t <= 0.0f; });
        // A slot stays busy for the length of its clip. With four slots, a fifth hit while all
        // four are busy makes no sound.
        if (slot != m_afFreeChunkSoundTimers.end()) {
            const int pick = runtime().random().range(0, static_cast<int>(EventDetachedSoundArray.size()));
            const std::string& clip = EventDetachedSoundArray[static_cast<size_t>(pick)];
            playAt(clip, point, kLooseHitVolume);
            *slot = runtime().service<AudioSystem>().clipLength(clip);
        }
    }
    if (!EventDetachedEffectsArray.empty()) {
        // These slots are first made in frame(); until then none is found and no effect is copied.
        const auto slot = std::find_if(m_afFreeChunkEffectTimers.begin(), m_afFreeChunkEffectTimers.end(),
                                       [](float t) { return t <= 0.0f; });
        if (slot != m_afFreeChunkEffectTimers.end()) {
            const int pick = runtime().random().range(0, static_cast<int>(EventDetachedEffectsArray.size()));
            // The slot goes along by address, because the lifetime it must hold is drawn inside
            // copyEffect().
            copyEffect(EventDetachedEffectsArray[static_cast<size_t>(pick)], point, &*slot);
        }
    }
}

void FracturedObject::copyEffect(const EffectInfo& entry, glm::vec3 at, float* slotTimer) {
    GameObject* original = entry.EffectObject.get();
    if (!original) {
        runtime().log().write("FracturedObject: an effect entry of " + object().path() +
                              " has no EffectObject");
        // The slot timer is left as it was, so an entry without an object does not use up a slot.
        return;
    }
    GameObject& copy = runtime().instantiate(*original, at, original->transform().rotation());
    copy.setActive(true); // effects wait switched off in the scene
    if (staysForGood(entry)) {
        // Taking a frame's time from the largest float rounds back to the same value, so ageing
        // does not free this slot.
        if (slotTimer) *slotTimer = kBusyForGood;
        return;
    }
    // Copy and slot get the same time: a draw of 3 from 2 to 4 s keeps the slot busy for about as
    // long as the copy lives.
    const float life = runtime().random().range(entry.MinLifeTime, entry.MaxLifeTime);
    copy.addComponent<DieTimer>().SecondsToDie = life;
    if (slotTimer) *slotTimer = life;
}

// The sound gets an object of its own, so it plays on at the point of the hit even if the chunk is
// destroyed meanwhile.
void FracturedObject::playAt(const std::string& clip, glm::vec3 at, float volume) {
    GameObject& speaker = object().scene().createObject("ChunkSound");
    speaker.transform().setPosition(at);
    auto& source = speaker.addComponent<AudioSource>();
    source.clip = clip;
    source.spatial = true;
    source.volume = volume;
    source.play();
    // Removed after the clip's length, so that speakers do not pile up.
    runtime().destroy(speaker, runtime().service<AudioSystem>().clipLength(clip));
}

// The names are plain strings, so renaming a member does not rename its key. The slot timers and
// private flags are not registered; started() and frame() set them up.
DIG_REGISTER_TYPE(FracturedObject, t) {
    t.field("StartStatic", &FracturedObject::StartStatic);
    t.field("GenerateChunkConnectionInfo", &FracturedObject::GenerateChunkConnectionInfo);
    t.field("ChunkConnectionMinArea", &FracturedObject::ChunkConnectionMinArea);
    t.field("ChunkConnectionStrength", &FracturedObject::ChunkConnectionStrength);
    t.field("ChunkHorizontalRadiusSupportStrength", &FracturedObject::ChunkHorizontalRadiusSupportStrength);
    t.field("SupportChunksAreIndestructible", &FracturedObject::SupportChunksAreIndestructible);
    t.field("EventDetachMinMass", &FracturedObject::EventDetachMinMass, {0, 1e9});
    t.field("EventDetachMinVelocity", &FracturedObject::EventDetachMinVelocity);
    t.field("EventDetachExitForce", &FracturedObject::EventDetachExitForce, {0, 1e9});
    t.field("EventDetachUpwardsModifier", &FracturedObject::EventDetachUpwardsModifier);
    t.field("EventDetachSound", &FracturedObject::EventDetachSound);
    t.field("EventDetachEffectsArray", &FracturedObject::EventDetachEffectsArray);
    t.field("EventDetachCollisionCallMethod", &FracturedObject::EventDetachCollisionCallMethod);
    t.optionalField("EventDetachCollisionCallObject", &FracturedObject::EventDetachCollisionCallObject);
    t.field("EventDetachedMinLifeTime", &FracturedObject::EventDetachedMinLifeTime, {0, 1e6});
    t.field("EventDetachedMaxLifeTime", &FracturedObject::EventDetachedMaxLifeTime, {0, 1e6});
    t.field("EventDetachedOffscreenLifeTime", &FracturedObject::EventDetachedOffscreenLifeTime, {0, 1e6});
    t.field("EventDetachedMinMass", &FracturedObject::EventDetachedMinMass, {0, 1e9});
    t.field("EventDetachedMinVelocity", &FracturedObject::EventDetachedMinVelocity);
    t.field("EventDetachedMaxSounds", &FracturedObject::EventDetachedMaxSounds);
    t.field("EventDetachedSoundArray", &FracturedObject::EventDetachedSoundArray);
    t.field("EventDetachedMaxEffects", &FracturedObject::EventDetachedMaxEffects);
    t.field("EventDetachedEffectsArray", &FracturedObject::EventDetachedEffectsArray);
    t.field("EventDetachedCollisionCallMethod", &FracturedObject::EventDetachedCollisionCallMethod);
    t.optionalField("EventDetachedCollisionCallObject", &FracturedObject::EventDetachedCollisionCallObject);
    t.field("EventDetachedAnyCallMethod", &FracturedObject::EventDetachedAnyCallMethod);
    t.optionalField("EventDetachedAnyCallObject", &FracturedObject::EventDetachedAnyCallObject);
    t.field("ListFracturedChunks", &FracturedObject::ListFracturedChunks);
    t.optionalField("SingleMeshObject", &FracturedObject::SingleMeshObject);
    t.field("IsUsingSingleMeshObjectDraw", &FracturedObject::IsUsingSingleMeshObjectDraw);
    t.method("CheckDetachNonSupportedChunks", &FracturedObject::CheckDetachNonSupportedChunks);
    t.method("MarkNonSupportedChunks", &FracturedObject::MarkNonSupportedChunks);
}

} // namespace dig
