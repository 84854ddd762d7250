/*
 * Checks how objects are found, copied and kept across scenes. Searches by name, tag or type walk
 * the hierarchy from the top and pass over objects that are off, unless asked to include them,
 * while a path reaches those too. A copy of an object must refer to its own parts where the
 * original referred to its own, and a persistent object stays when the scene is replaced.
 */
#include <gtest/gtest.h>

#include "platform/data/Reflect.h"
#include "support/TestRuntime.h"

namespace dig {

class Marker : public Component {
public:
    int value = 0;
    Ref<GameObject> partner;
    Ref<Marker> other;
};

DIG_REGISTER_TYPE(Marker, t) {
    t.field("value", &Marker::value);
    t.field("partner", &Marker::partner);
    t.field("other", &Marker::other);
}

namespace {

TEST(SceneQuery, SearchesSeeOnlyActiveObjectsInHierarchyOrder) {
    test::TestRuntime t;
    GameObject& level1 = t.make("Level1");
    GameObject& level2 = t.make("Level2");
    GameObject& a = t.make("Lump", &level1);
    GameObject& b = t.make("Lump", &level2);
    GameObject& c = t.make("Deep", &a);
    a.setTag("PickAble");
    b.setTag("PickAble");
    c.setTag("PickAble");
    a.addComponent<Marker>().value = 1;
    c.addComponent<Marker>().value = 2;
    b.addComponent<Marker>().value = 3;

    EXPECT_EQ(t.runtime().find("Lump"), &a);
    auto tagged = t.runtime().findAllWithTag("PickAble");
    ASSERT_EQ(tagged.size(), 3u);
    EXPECT_EQ(tagged[0], &a); // depth first: Level1/Lump, Level1/Lump/Deep, Level2/Lump
    EXPECT_EQ(tagged[1], &c);
    EXPECT_EQ(tagged[2], &b);

    level1.setActive(false); // a switched-off root hides its contents
    // Both lumps are active themselves; the search turns to b because a's parent is off.
    EXPECT_EQ(t.runtime().find("Lump"), &b);
    EXPECT_EQ(t.runtime().findObjectOfType<Marker>()->value, 3);
    EXPECT_EQ(t.runtime().findObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(level1.getComponentInChildren<Marker>(), nullptr);
    // The first marker below Level1 is a's, with 1, before c's with 2.
    EXPECT_EQ(level1.getComponentInChildren<Marker>(true)->value, 1);
    EXPECT_EQ(t.scene().findPath("Level1/Lump/Deep"), &c) << "paths reach switched-off objects";
    EXPECT_EQ(c.path(), "Level1/Lump/Deep");
    // The search starts at the object itself: c's own value is 2, while its parent a holds 1.
    EXPECT_EQ(c.getComponentInParent<Marker>()->value, 2);
}

TEST(SceneQuery, InstantiatedCopiesPointAtTheirOwnParts) {
    test::TestRuntime t;
    GameObject& outside = t.make("Outside");
    GameObject& truck = t.make("Truck");
    GameObject& bed = t.make("Bed", &truck);
    bed.setActive(false);
    auto& m = truck.addComponent<Marker>();
    m.value = 7;
    m.partner = &bed;       // inside the copy: points at the copy's bed
    auto& bm = bed.addComponent<Marker>();
    m.other = &bm;
    bm.partner = &outside; // outside the copy: stays

    GameObject& copy = t.runtime().instantiate(truck, {5, 0, 0}, Transform::fromEuler({0, 90, 0}));
    auto* cm = copy.getComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->value, 7);
    ASSERT_TRUE(cm->partner);
    EXPECT_NE(cm->partner.get(), &bed);
    EXPECT_EQ(cm->partner->transform().parent(), &copy.transform());
    EXPECT_FALSE(cm->partner->activeSelf());
    // A reference to a component is redirected as well, to the marker on the copy's bed.
    EXPECT_EQ(cm->other.get(), cm->partner->getComponent<Marker>());
    EXPECT_EQ(cm->other->partner.get(), &outside);
    EXPECT_NEAR(copy.transform().position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(SceneQuery, PersistentObjectsSurviveASceneSwitch) {
    test::TestRuntime t;
    GameObject& ads = t.make("Ads");
    t.make("Menu");
    t.runtime().markPersistent(ads);
    // Becomes empty if the object is destroyed, so it shows that the object itself survived and
    // not one of the same name.
    Ref<GameObject> adsRef(&ads);
    t.runtime().replaceActiveScene("Next", 1);
    EXPECT_TRUE(adsRef);
    EXPECT_EQ(t.runtime().find("Menu"), nullptr);
    EXPECT_EQ(t.runtime().find("Ads"), &ads);
}

} // namespace
} // namespace dig
