// Loose chunks: their lifetime, the off-screen timer, and the sounds, effects and calls of their hits.
#include <gtest/gtest.h>

#include "StructureSite.h"
#include "demolition/CollisionInfo.h"
#include "demolition/DieTimer.h"
#include "demolition/RecordCall.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/data/Reflect.h"

namespace dig::test {

/// A receiver of the structures' calls: remembers what it heard and cancels when told to.
class HitListener : public Component {
public:
    // Copied into the record on each OnHit call, so it has to be set before the hit arrives.
    bool cancel = false;
    int anyCalls = 0;
    std::vector<std::pair<std::string, bool>> records; // chunk name, bIsMain
    // The answer travels back through the reference. The call is noted before that, so a cancelled
    // hit is recorded too, and a record without a chunk gets an empty name.
    void OnHit(CollisionInfo& r) {
        records.emplace_back(r.chunk ? r.chunk->object().name() : "", r.bIsMain);
        r.bCancelCollisionEvent = cancel;
    }
    void OnAny() { ++anyCalls; }
};
// Structures name the method to call by string, so OnAny has to be registered under that name to
// be found.
DIG_REGISTER_TYPE(HitListener, t) {
    t.method("OnAny", &HitListener::OnAny);
}
// OnHit takes a CollisionInfo and is registered through this static object instead of the type's
// method list above.
static const RecordMethodOf<HitListener> onHit("HitListener", "OnHit", &HitListener::OnHit);

namespace {

// Counts root objects only, inactive ones included, so an inactive effect template adds one to the
// number of its copies.
int rootsNamed(Scene& scene, const std::string& name) {
    int n = 0;
    for (GameObject* o : scene.rootObjects())
        if (o->name() == name) ++n;
    return n;
}

TEST(LooseChunk, LivesBetweenTheTwoLifetimesUnlessKept) {
    StructureSite site;
    auto g = site.grid("Wall", 2, 3);
    g.structure->EventDetachedMinLifeTime = 1.0f;
    g.structure->EventDetachedMaxLifeTime = 2.0f;
    // Far longer than the test runs, so that the off-screen timer cannot remove a chunk before its
    // lifetime ends.
    g.structure->EventDetachedOffscreenLifeTime = 100.0f;
    g.at(0, 2).DontDeleteAfterBroken = true;
    // A Ref turns false once its chunk is destroyed, so it can be tested after the removal, where
    // a plain pointer would dangle.
    Ref<FracturedChunk> gone(&g.at(1, 2)), kept(&g.at(0, 2));
    gone->DetachFromObject(false);
    kept->DetachFromObject(false);
    // The lifetime is picked between the two limits, so the test reads it and looks 0.1 s before
    // and 0.1 s after that moment.
    const float life = gone->getComponent<DieTimer>()->SecondsToDie;
    EXPECT_GE(life, 1.0f);
    EXPECT_LE(life, 2.0f);
    EXPECT_EQ(kept->getComponent<DieTimer>(), nullptr);
    site.t.seconds(life - 0.1);
    EXPECT_TRUE(gone);
    site.t.seconds(0.2);
    EXPECT_FALSE(gone);
    site.t.seconds(5.0);
    EXPECT_TRUE(kept);
}

TEST(LooseChunk, OffScreenTooLongIsRemovedInViewItStays) {
    for (bool inView : {true, false}) {
        StructureSite site;
        GameObject& eye = site.t.make("Camera");
        eye.addComponent<Camera>();
        eye.transform().setPosition(glm::vec3(0.5f, 1.5f, inView ? -8.0f : 8.0f)); // looks along +Z
        auto g = site.grid("Wall", 2, 3);
        // Long lifetimes leave the off-screen timer as the only thing that can remove the chunk
        // during the test.
        g.structure->EventDetachedMinLifeTime = 100.0f;
        g.structure->EventDetachedMaxLifeTime = 100.0f;
        g.structure->EventDetachedOffscreenLifeTime = 0.5f;
        Ref<FracturedChunk> chunk(&g.at(1, 2));
        // Without gravity the loose chunk does not fall, so whether it is in view depends on the
        // camera alone.
        chunk->getComponent<RigidBody>()->setUseGravity(false);
        site.frames(2);
        chunk->DetachFromObject(false);
        // 0.4 s is below the limit of 0.5 s, and the further 0.3 s makes 0.7 s, which is past it.
        // In view the timer stays at zero.
        site.t.seconds(0.4);
        ASSERT_TRUE(chunk);
        EXPECT_EQ(chunk->invisibleSeconds() > 0.0f, !inView);
        site.t.seconds(0.3);
        EXPECT_EQ(static_cast<bool>(chunk), inView) << (inView ? "in view" : "behind the camera");
    }
}

TEST(LooseChunk, ReceiverSeesEveryChunkOfAHitAndMayKeepIt) {
    for (bool cancel : {false, true}) {
        StructureSite site;
        auto g = site.grid("Wall", 1, 4);
        GameObject& ear = site.t.make("Ear");
        auto& listener = ear.addComponent<HitListener>();
        listener.cancel = cancel;
        g.structure->ChunkConnectionStrength = 0.0f;
        g.structure->SupportChunksAreIndestructible = true;
        g.structure->EventDetachCollisionCallMethod = "OnHit";
        g.structure->EventDetachCollisionCallObject = &ear;
        g.structure->EventDetachedAnyCallMethod = "OnAny";
        g.structure->EventDetachedAnyCallObject = &ear;
        g.at(0, 1).collisionEntered(StructureSite::hit(5.0f));
        if (cancel) {
            // The receiver is asked before anything breaks: the hit chunk is reported, and
            // cancelling stops both its detachment and the spread.
            ASSERT_EQ(listener.records.size(), 1u) << "a cancelled hit breaks nothing and spreads nowhere";
            EXPECT_EQ(StructureSite::loose(g), 0);
        } else {
            // The hit chunk first as the main one, then each chunk of the spread before it breaks.
            const std::vector<std::pair<std::string, bool>> expected = {
                {"Chunk1_0", true}, {"Chunk3_0", false}, {"Chunk2_0", false}};
            // The order is checked as well: Chunk3_0 at the far end is reported before Chunk2_0,
            // which links it to the hit chunk. The support chunk is indestructible and does not
            // appear.
            EXPECT_EQ(listener.records, expected);
            EXPECT_EQ(StructureSite::loose(g), 3);
            EXPECT_EQ(listener.anyCalls, 3);
        }
    }
}

TEST(LooseChunk, AHookWithoutItsMethodIsSkippedWithOneLine) {
    StructureSite site;
    auto g = site.grid("Wall", 1, 3);
    GameObject& ear = site.t.make("Ear");
    g.structure->ChunkConnectionStrength = 1.0f;
    // Ear carries no component with such a method. The break must go through regardless, with a
    // single line in the log.
    g.structure->EventDetachCollisionCallMethod = "Nope";
    g.structure->EventDetachCollisionCallObject = &ear;
    g.at(0, 2).collisionEntered(StructureSite::hit(5.0f));
    EXPECT_TRUE(g.at(0, 2).IsDetachedChunk);
    EXPECT_EQ(site.t.log().count("FracturedObject: Ear has no method Nope"), 1);
}

TEST(LooseChunk, ABreakingHitSoundsAndRaisesDustOnce) {
    StructureSite site;
    auto g = site.grid("Wall", 1, 4);
    GameObject& dust = site.t.make("Dust");
    dust.setActive(false);
    g.structure->ChunkConnectionStrength = 0.0f;
    g.structure->EventDetachSound = "wallCrash";
    // Both numbers are 1.0, so the copy lives for one second and is gone by the check after 1.5 s.
    g.structure->EventDetachEffectsArray = {{1.0f, 1.0f, &dust}};
    g.at(0, 1).collisionEntered(StructureSite::hit(5.0f));
    // The hit frees three chunks, yet there is one sound and one dust copy: they belong to the
    // hit, not to each chunk. The 2 below is the inactive template plus that copy.
    EXPECT_EQ(rootsNamed(site.t.scene(), "ChunkSound"), 1);
    EXPECT_EQ(rootsNamed(site.t.scene(), "Dust"), 2);
    site.t.seconds(1.5);
    EXPECT_EQ(rootsNamed(site.t.scene(), "Dust"), 1) << "the copy lived its second";
}

TEST(LooseChunk, HitSoundsAndEffectsWaitForAFreeSlot) {
    StructureSite site;
    auto g = site.grid("Wall", 1, 3);
    GameObject& puff = site.t.make("Puff");
    puff.setActive(false);
    g.structure->EventDetachedMaxSounds = 1;
    g.structure->EventDetachedSoundArray = {"brickKnock"};
    g.structure->EventDetachedMaxEffects = 1;
    g.structure->EventDetachedEffectsArray = {{0.0f, 0.0f, &puff}}; // stays for good: its slot never frees
    g.structure->EventDetachedMinVelocity = 1.0f;
    site.frames(1);
    FracturedChunk& chunk = g.at(0, 2);
    chunk.DetachFromObject(false);
    // Stands for the ground: neither object nor body, at 3.0 m/s, above the minimum velocity of
    // 1.0.
    auto ground = [] { return StructureSite::hit(3.0f); };
    chunk.collisionEntered(ground());
    chunk.collisionEntered(ground());
    EXPECT_EQ(rootsNamed(site.t.scene(), "ChunkSound"), 1) << "the only slot is busy";
    EXPECT_EQ(rootsNamed(site.t.scene(), "Puff"), 2);
    // Long enough for the sound to end and free its slot, while the puff keeps its own. The next
    // hit is therefore heard but raises no second puff.
    site.t.seconds(2.0);
    chunk.collisionEntered(ground());
    chunk.collisionEntered(StructureSite::hit(0.5f)); // too soft to be heard
    EXPECT_EQ(rootsNamed(site.t.scene(), "ChunkSound"), 1) << "the first sound ended, one more began";
    EXPECT_EQ(rootsNamed(site.t.scene(), "Puff"), 2);
}

} // namespace
} // namespace dig::test
