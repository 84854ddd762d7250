#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace dig {
namespace {

using Scene = test::PhysicsScene;

RigidBody* bodyOf(GameObject& o) { return o.getComponent<Collider>()->attachedBody(); }

// A collider belongs to the nearest body above it; bodies that come, go and come back move it between them.
TEST(BodyMembership, CollidersFollowTheNearestBodyAsBodiesComeAndGo) {
    Scene s;
    s.world.setGravity(glm::vec3(0.0f));
    GameObject& crane = s.box("Crane", {0, 5, 0}, glm::vec3(1.0f));
    GameObject& hook = s.box("Hook", {0, 3, 0}, glm::vec3(0.5f));
    hook.transform().setParent(&crane.transform());
    GameObject& block = s.box("Block", {0, 2, 0}, glm::vec3(0.5f));
    block.transform().setParent(&hook.transform());
    RigidBody& craneBody = s.body(crane);
    s.steps(1);
    for (GameObject* o : {&crane, &hook, &block}) EXPECT_EQ(bodyOf(*o), &craneBody) << o->name();

    // A body in between takes the colliders from there down.
    RigidBody& hookBody = s.body(hook);
    s.steps(1);
    EXPECT_EQ(bodyOf(crane), &craneBody);
    EXPECT_EQ(bodyOf(hook), &hookBody);
    EXPECT_EQ(bodyOf(block), &hookBody);
    EXPECT_EQ(s.world.bodyCount(), 2);

    // Switched off, it takes its colliders out with it; the crane keeps its own.
    hookBody.setEnabled(false);
    s.steps(1);
    EXPECT_EQ(bodyOf(crane), &craneBody);
    EXPECT_EQ(bodyOf(hook), nullptr);
    EXPECT_EQ(bodyOf(block), nullptr);
    EXPECT_FALSE(s.world.raycast({0, 2, -5}, {0, 0, 1}, 10.0f)) << "the block left with its body";

    // The crane's body goes for good: its collider stays as static scenery.
    s.t.runtime().destroy(craneBody);
    s.steps(1);
    EXPECT_EQ(bodyOf(crane), nullptr);
    EXPECT_EQ(s.world.bodyCount(), 0);
    const auto scenery = s.world.raycast({0, 5, -5}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(scenery);
    EXPECT_EQ(scenery->object, &crane);
    EXPECT_EQ(scenery->body, nullptr);

    hookBody.setEnabled(true);
    s.steps(1);
    EXPECT_EQ(bodyOf(hook), &hookBody);
    EXPECT_EQ(bodyOf(block), &hookBody);
    const auto back = s.world.raycast({0, 2, -5}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->object, &block);
    EXPECT_EQ(back->body, &hookBody);
}

// Parts of one body map to their own colliders after others were taken away or added, in any order.
TEST(BodyMembership, APartsHitNamesItsOwnColliderAfterPartsComeAndGo) {
    Scene s;
    s.world.setGravity(glm::vec3(0.0f));
    GameObject& wall = s.t.make("Wall");
    RigidBody& body = s.body(wall);
    body.setKinematic(true);
    GameObject* parts[5];
    for (int i = 0; i < 5; ++i) {
        parts[i] = &s.box("Part" + std::to_string(i), {i * 2.0f, 0, 0}, glm::vec3(1.0f));
        parts[i]->transform().setParent(&wall.transform());
    }
    s.steps(1);
    parts[1]->setActive(false);
    s.t.runtime().destroy(*parts[3]);
    s.steps(1);
    parts[1]->setActive(true);
    s.steps(1);
    body.setKinematic(false); // rebuilt as a dynamic body
    s.steps(1);
    for (int i : {0, 1, 2, 4}) {
        const auto hit = s.world.raycast({i * 2.0f, 0, -5}, {0, 0, 1}, 10.0f);
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->object, parts[i]) << i;
        EXPECT_EQ(hit->body, &body) << i;
    }
    EXPECT_FALSE(s.world.raycast({6.0f, 0, -5}, {0, 0, 1}, 10.0f)) << "the destroyed part is gone";
}

// Many kinematic chunks let go in one frame (enough to be taken in as one batch) still meet the ground and
// each other: a lost pair would let a chunk fall through.
TEST(BodyMembership, ManyChunksLetGoAtOnceStackOnTheGroundAndOnEachOther) {
    for (const int count : {8, 96}) {
        Scene s;
        s.ground();
        std::vector<RigidBody*> chunks;
        std::vector<GameObject*> objects;
        for (int i = 0; i < count; ++i) {
            const int column = i % 8;
            const int level = i / 8;
            GameObject& o = s.box("Chunk", {column * 1.5f, 0.26f + level * 0.52f, 0}, glm::vec3(0.5f));
            RigidBody& rb = s.body(o);
            rb.setKinematic(true);
            chunks.push_back(&rb);
            objects.push_back(&o);
        }
        s.steps(5);
        for (RigidBody* rb : chunks) rb->setKinematic(false);
        s.steps(150);
        for (int column = 0; column < 8; ++column) {
            std::vector<float> heights;
            for (int i = column; i < count; i += 8) heights.push_back(objects[i]->transform().position().y);
            std::sort(heights.begin(), heights.end());
            EXPECT_GT(heights.front(), 0.2f) << count << " chunks, column " << column << ": above the ground";
            for (size_t k = 1; k < heights.size(); ++k)
                EXPECT_GT(heights[k] - heights[k - 1], 0.45f) << count << " chunks, column " << column << ": apart";
        }
    }
}

// Letting kinematic chunks go finds every pair the same chunks would have had as dynamic bodies from the
// start, a few at a time or many at once.
TEST(BodyMembership, ChunksLetGoHaveThePairsOfChunksThatWereAlwaysDynamic) {
    const auto pairsOf = [](Scene& s) {
        return s.world.bulletWorld().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
    };
    for (const int count : {8, 200}) {
        Scene released;
        Scene dynamic;
        for (Scene* s : {&released, &dynamic}) {
            s->ground();
            for (int i = 0; i < count; ++i) {
                GameObject& o = s->box("Chunk", {(i % 10) * 0.5f, 0.25f + (i / 100) * 0.5f, ((i / 10) % 10) * 0.5f},
                                       glm::vec3(0.5f));
                s->body(o).setKinematic(s == &released);
            }
            s->steps(3);
        }
        for (GameObject* o : released.t.runtime().findAllWithTag("Untagged"))
            if (auto* rb = o->getComponent<RigidBody>()) rb->setKinematic(false);
        released.world.refresh();
        EXPECT_GT(pairsOf(dynamic), count) << count;
        EXPECT_EQ(pairsOf(released), pairsOf(dynamic)) << count;
    }
}

} // namespace
} // namespace dig
