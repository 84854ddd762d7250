/*
 * Tests the grapple's hook and a lifted load against real physics contacts. The tool is moved onto
 * a log, a branch or the drop zone and time is stepped, so its contact handling does the work and
 * the tests read the hook's state, the jaws and the scene tree. One count links the hook's tasks:
 * logs set down and branches touched both add to it, the tracker reads it, and completion follows
 * from it after a short delay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "earthworks/ExcavatorControl.h"
#include "flow/ProgressBar.h"
#include "lifting/Hook.h"
#include "lifting/LiftingSite.h"
#include "lifting/PickObjects.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"

namespace dig {
namespace {

using test::LiftingSite;

// A grapple tool with a trigger on a kinematic body, the excavator whose jaws it turns, logs lying about and
// a drop zone with three slots. Contacts are real: the tool is moved onto things and the physics reports
// them.
struct GrappleSite : LiftingSite {
    Hook* hook = nullptr;
    ExcavatorControl* machine = nullptr;
    GameObject* zone = nullptr;

    explicit GrappleSite(int level = 5, int slots = 3) : LiftingSite(level) {
        GameObject& excavator = make("Excavator");
        machine = &excavator.addComponent<ExcavatorControl>();
        machine->grappleleft = &make("JawLeft", &excavator);
        machine->grappleright = &make("JawRight", &excavator);
        // Parked at y 50, out of reach of the logs and the pile at ground height; away() brings it
        // back here to end a contact.
        GameObject& tool = box("Tool", {0, 50, 0}, {1, 1, 1}, true);
        kinematic(tool);
        hook = &tool.addComponent<Hook>();
        hook->excavator = machine;
        hook->dropPos = &off(make("DropMarker"));
        hook->PARTICLE = &off(make("Leaves"));
        // The tracker is given the tool, since it works out its progress from the hook's count.
        tracker->hk = &tool;
        zone = &tagged(box("Pile", {20, 0, 0}, {2, 1, 2}), "position1");
        // Slots are filled by child index, so the order of making is the order of filling: the
        // first log goes to Slot0 at the bottom.
        for (int i = 0; i < slots; ++i)
            make("Slot" + std::to_string(i), zone, {0, 0.3f * static_cast<float>(i), 0});
    }

    GameObject& log(int i) {
        return tagged(box("Log" + std::to_string(i), {-20, 0, 10.0f * i}, {1, 0.5f, 3}), "wood");
    }
    /// Puts the tool on `target` for `n` physics steps (one enter, then stays).
    void touch(GameObject& target, int n = 2) {
        hook->transform().setPosition(target.transform().position());
        steps(n);
    }
    void away() {
        hook->transform().setPosition({0, 50, 0});
        steps(2);
    }
};

TEST(Hook, TakesEachLogOnceAndSetsThemIntoTheZoneSlotsThenCompletesOnce) {
    GrappleSite s;
    GameObject* logs[] = {&s.log(0), &s.log(1), &s.log(2)};
    s.steps(1);
    for (int i = 0; i < 3; ++i) {
        s.touch(*logs[i], 5);
        ASSERT_TRUE(s.hook->isPick) << "log " << i;
        EXPECT_EQ(s.hook->placingObject.get(), logs[i]);
        // The tag is cleared on pick-up, so the same log is not taken for a new one while the
        // contact lasts.
        EXPECT_EQ(logs[i]->tag(), "Untagged");
        EXPECT_EQ(logs[i]->transform().parent(), &s.hook->transform());
        EXPECT_TRUE(s.hook->dropPos.get()->activeSelf());
        s.steps(40); // the log settles in the tool, the jaws close
        EXPECT_NEAR(logs[i]->transform().localPosition().y, -0.91f, 1e-4f);
        // The left jaw stands at -5 degrees when closed on a log and at 50 once it has opened over
        // the zone.
        EXPECT_NEAR(joints::normalized(s.machine->grappleleft.get()->transform().localEulerAngles().z), -5.0f,
                    1e-3f);
        s.touch(*s.zone, 3);
        EXPECT_FALSE(s.hook->isPick);
        EXPECT_EQ(logs[i]->transform().parent(), s.zone->transform().child(i)) << "slot " << i;
        EXPECT_EQ(s.hook->count, i + 1);
        s.steps(60);
        EXPECT_NEAR(glm::length(logs[i]->transform().localPosition()), 0.0f, 1e-4f);
        EXPECT_NEAR(joints::normalized(s.machine->grappleleft.get()->transform().localEulerAngles().z), 50.0f,
                    1e-3f);
        s.away();
        // Each log is worth 0.35: the first gives 0.35, the second 0.70, and the third would give
        // 1.05 but is capped at 1.
        EXPECT_NEAR(s.tracker->progress(), std::min(1.0f, 0.35f * static_cast<float>(i + 1)), 1e-4f)
            << "the tracker reads the hook's count";
        if (i < 2) {
            EXPECT_FALSE(s.completed()) << "log " << i;
        }
    }
    // The third log asked in the stay handler and again on leaving the zone: one completion, 0.1 s after the
    // first.
    EXPECT_TRUE(s.hook->completionRequested());
    EXPECT_EQ(s.t.log().count("levelcomplete"), 1);
}

TEST(Hook, CompletionComesOneTenthOfASecondAfterTheFirstRequest) {
    GrappleSite s;
    // Starts two logs in, so a single log brings the count to the three that complete the level.
    s.hook->count = 2;
    GameObject& log = s.log(0);
    s.steps(1);
    s.touch(log, 3);
    s.touch(*s.zone, 2);
    ASSERT_EQ(s.hook->count, 3);
    EXPECT_FALSE(s.completed());
    s.steps(4);
    EXPECT_FALSE(s.completed());
    s.steps(2);
    EXPECT_TRUE(s.completed());
}

TEST(Hook, ShrinksDestroyObjectsAndSharesItsCounterWithTheLogs) {
    GrappleSite s(7);
    GameObject& branch = s.tagged(s.box("Branch", {0, 0, -20}, {1, 1, 1}), "destroy1");
    s.steps(1);
    s.touch(branch);
    EXPECT_TRUE(s.hook->PARTICLE.get()->activeSelf());
    EXPECT_TRUE(s.t.log().contains("1"));
    s.away();
    EXPECT_FALSE(s.hook->PARTICLE.get()->activeSelf()) << "level 7: leaving switches the effect off";
    // The object is still shrinking and still counts as one to clear, so a new contact adds a
    // second touch.
    s.touch(branch);
    EXPECT_EQ(s.hook->count, 2) << "touched again while shrinking: counted again";
    s.steps(70);
    EXPECT_NEAR(branch.transform().localScale().x, 0.0f, 1e-4f);
    EXPECT_TRUE(branch.activeSelf()) << "shrunk, not removed";
    s.away();
    // Two touches and one log reach the log task's three.
    GameObject& log = s.log(0);
    s.steps(1);
    s.touch(log, 3);
    s.touch(*s.zone, 2);
    s.steps(10);
    EXPECT_TRUE(s.completed());
}

TEST(Hook, ThirtyFiveTouchesCompleteTheLevel) {
    GrappleSite s(9);
    GameObject& branch = s.tagged(s.box("Branch", {0, 0, -20}, {1, 1, 1}), "destroy1");
    s.steps(1);
    // Each round enters and leaves once, adding one. The count passes three early on without
    // completing, since no log is set down here; i == 33 is the 34th touch, one short.
    for (int i = 0; i < 35; ++i) {
        s.touch(branch, 1);
        s.away();
        if (i == 33) {
            // Ten steps outlast the 0.1 s delay, so a completion asked for one touch too soon
            // would show.
            s.steps(10);
            EXPECT_FALSE(s.completed()) << "34 touches";
        }
    }
    s.steps(10);
    EXPECT_TRUE(s.completed());
    EXPECT_TRUE(s.hook->PARTICLE.get()->activeSelf()) << "outside level 7 the effect stays on";
    EXPECT_EQ(s.hook->totalObject, 1);
}

TEST(Hook, ZoneWithoutTouchingALogOrAFreeSlotSetsNothingDown) {
    // A pile with no slots makes the very first look-up fail, at index 0.
    GrappleSite s(5, 0);
    s.steps(1);
    s.touch(*s.zone, 3);
    EXPECT_EQ(s.hook->count, 0) << "nothing held";
    GameObject& log = s.log(0);
    s.steps(1);
    s.touch(log, 3);
    s.touch(*s.zone, 3);
    EXPECT_TRUE(s.hook->isPick) << "no slot 0: the log stays in the tool";
    EXPECT_EQ(s.hook->count, 0);
    // The contact lasts several steps with no slot to be found, but this is reported once.
    EXPECT_EQ(s.t.log().count("Hook: drop zone Pile has no slot 0"), 1);
}

TEST(Hook, LoadFrontSwingsThePartsToRestAndReleasesTheMachine) {
    GrappleSite s;
    GameObject& machine = s.make("Machine");
    auto& body = machine.addComponent<RigidBody>();
    // Without gravity the machine does not fall once its constraints are cleared.
    body.setUseGravity(false);
    body.setConstraints(0x3F);
    s.hook->excavatormachine = &machine;
    s.hook->cutter = &s.make("Cutter");
    s.hook->tree = &s.make("Tree");
    s.hook->tree.get()->transform().setLocalEulerAngles({10, 20, 30});
    for (Ref<GameObject>* part :
         {&s.hook->topleft, &s.hook->topright, &s.hook->bottomleft, &s.hook->bottomright}) {
        *part = &s.make("Part");
        // Turned 45 degrees from rest, so the 0 read later shows a real swing.
        part->get()->transform().setLocalEulerAngles({0, 0, 45});
    }
    s.hook->LoadFront();
    // The machine is held during the swing and released at about 2 s: the looks at 1.9 s and 2.1 s
    // enclose that moment.
    s.seconds(1.9);
    EXPECT_EQ(body.constraints(), 0x3F);
    s.seconds(0.2);
    EXPECT_EQ(body.constraints(), 0);
    EXPECT_NEAR(joints::normalized(s.hook->topleft.get()->transform().localEulerAngles().z), 0.0f, 1e-3f);
    const glm::vec3 cutter = s.hook->cutter.get()->transform().localEulerAngles();
    EXPECT_NEAR(joints::normalized(cutter.x), -90.0f, 1e-2f);
    s.steps(2);
    EXPECT_NEAR(glm::length(s.hook->tree.get()->transform().localEulerAngles()), 0.0f, 1e-3f);
}

// Real contacts on a lifted load: a hit on "Destroyer" removes it only in level 3, entering "Final" reports
// the task only in level 1. Names count, tags do not.
TEST(PickObjects, DestroyerInLevelThreeAndFinalInLevelOne) {
    struct Case {
        const char* name;
        int level;
        const char* other;
        bool trigger;
        bool gone;
        int tasks;
    };
    // Destroyer and Final are each tried in the level where they count and in one where they do
    // not. The destroyer is a solid box and is hit; the others are triggers and are entered.
    const Case cases[] = {
        {"destroyer in level 3", 3, "Destroyer", false, true, 0},
        {"destroyer in level 1", 1, "Destroyer", false, false, 0},
        {"final in level 1", 1, "Final", true, false, 1},
        {"final in level 3", 3, "Final", true, false, 0},
        {"other name in level 1", 1, "Goal", true, false, 0},
    };
    for (const Case& c : cases) {
        LiftingSite s(c.level);
        auto& bar = s.make("Bar").addComponent<ProgressBar>();
        bar.totalObjects = 5;
        s.box(c.other, {0, 0, 0}, {4, 1, 4}, c.trigger);
        // Starts with its centre at y 2 and falls onto the box, or into it, within the 1.5 s.
        GameObject& load = s.make("Pillar", nullptr, {0, 2, 0});
        load.addComponent<SphereCollider>();
        load.addComponent<RigidBody>();
        load.addComponent<PickObjects>();
        auto& source = load.addComponent<AudioSource>();
        s.seconds(1.5);
        EXPECT_EQ(s.t.scene().findPath("Pillar") == nullptr, c.gone) << c.name;
        EXPECT_EQ(bar.tasksDone(), c.tasks) << c.name;
        // When the load is gone its audio source went with it, so the reference may be used only
        // in the other cases.
        if (!c.gone) {
            // One task expects a list with one "loadSettle", no task an empty list.
            EXPECT_EQ(source.takeOneShots(),
                      std::vector<std::string>(static_cast<size_t>(c.tasks), "loadSettle"))
                << c.name << ": the load settles where it counts";
        }
    }
}

// The tool's own source: a log gripped clunks, set into its slot it settles, a cleared object pops. Without a
// source the grapple works on in silence and says so once.
TEST(Hook, GripSetDownAndClearEachSoundOnTheToolsSource) {
    GrappleSite s(7);
    auto& source = s.hook->object().addComponent<AudioSource>();
    GameObject& log = s.log(0);
    GameObject& branch = s.tagged(s.box("Branch", {0, 0, -20}, {1, 1, 1}), "destroy1");
    s.steps(1);
    s.touch(log, 5);
    EXPECT_EQ(source.takeOneShots(), std::vector<std::string>{"hookLatch"}) << "once, though the log stays";
    s.touch(*s.zone, 3);
    EXPECT_EQ(source.takeOneShots(), std::vector<std::string>{"loadSettle"});
    s.away();
    s.touch(branch);
    EXPECT_EQ(source.takeOneShots(), std::vector<std::string>{"leafPop"});

    // Grip, set-down and second grip all find no source here; the count of 1 and the held log show
    // that the work went on.
    GrappleSite quiet(7);
    GameObject& first = quiet.log(0);
    GameObject& second = quiet.log(1);
    quiet.steps(1);
    quiet.touch(first, 3);
    quiet.touch(*quiet.zone, 2);
    quiet.away();
    quiet.touch(second, 3);
    EXPECT_EQ(quiet.hook->count, 1);
    EXPECT_TRUE(quiet.hook->isPick);
    EXPECT_EQ(quiet.t.log().count("Hook: Tool has no audio source"), 1);
}

} // namespace
} // namespace dig
