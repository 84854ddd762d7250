/*
 * Checks how a level is explained to a child without reading: the row of machine pictures, the
 * spoken sentences, the loading screen and the end panels. Some tests lay out a small row in code,
 * where slot positions and pop timing can be worked out by hand. Others enter the shipped scenes
 * with a stored level and compare what is visible with the table of machines per level. Speech is
 * checked through audio sources, whose clip names are derived from the text being said.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/DriveAcross.h"
#include "flow/FlowScenes.h"
#include "flow/JobPicture.h"
#include "flow/SpokenLine.h"
#include "flow/SpokenName.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VoiceClips.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/VehicleController.h"
#include "platform/render/SpriteSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dig {
namespace {

using test::TestRuntime;

// The shipped scene `name` entered with `level` stored and the tutorial done.
struct Shipped {
    TestRuntime t{TestRuntime::shippedAssets()};
    Shipped(const char* name, int level) {
        SceneManager& scenes = t.runtime().scenes();
        // The scene is found by name in the shipped build order, and progress is stored before the
        // switch because the scene's objects pick their level from it.
        scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        test::storeProgress(level, 13);
        scenes.switchNow(scenes.indexOf(name));
        t.frames(1);
    }
    GameObject& at(const std::string& path) {
        GameObject* o = t.scene().findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The pictures a job row shows, left to right.
    std::vector<std::string> shown(const std::string& row) {
        std::vector<std::string> out;
        // Slots are read in list order, which is taken as left to right; slots that are unset or
        // hidden, including by a parent, are left out.
        for (const auto& slot : at(row).getComponent<JobPicture>()->machines)
            if (slot && slot->object().activeInHierarchy()) out.push_back(slot->sprite);
        return out;
    }
};

// True only while the clip is playing, so it has to be asked soon after the line starts.
bool spoken(const GameObject& o, const std::string& text) {
    for (const AudioSource* s : o.getComponents<AudioSource>())
        if (s->isPlaying() && s->clip == std::string(VoiceClips::kClipPrefix) + VoiceClips::fileFor(text)) return true;
    return false;
}

// Each level's machines in the order the child uses them.
const std::vector<std::vector<std::string>> kJobs = {
    {"dumpTruck", "mobileCrane", "dumpTruck", "excavator"},
    {"dumpTruck"},
    {"mobileCrane"},
    {"frontLoader"},
    {"grappleExcavator", "mixerTruck"},
    {"bulldozer", "dumpTruck"},
    {"grappleExcavator", "mixerTruck", "concretePump"},
    {"trailerTruck", "mobileCrane"},
    {"bulldozer", "mixerTruck", "concretePump"},
    {"excavator"},
    {"frontLoader"},
    {"towerCrane"},
    {"towerCrane"},
};

TEST(JobPicture, TheShippedRowHasAPaintedPictureOfEveryMachineOfEveryLevelInOrder) {
    TestRuntime t(TestRuntime::shippedAssets());
    GameObject& row = instantiatePrefab(t.runtime(), "prefabs/flow/job_picture.json", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    const auto* job = row.getComponent<JobPicture>();
    ASSERT_NE(job, nullptr);
    // Stops on a different length, since the loop below indexes both lists with the same position.
    ASSERT_EQ(job->jobs.size(), kJobs.size());
    const SpriteSheet sheet;
    for (size_t i = 0; i < kJobs.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const auto names = JobPicture::machinesOf(job->jobs[i]);
        EXPECT_EQ(names, kJobs[i]);
        // A job with more machines than the row has slots would lose its last pictures.
        EXPECT_LE(names.size(), job->machines.size());
        for (const auto& n : names) {
            const SpriteInfo* info = sheet.find(n);
            ASSERT_NE(info, nullptr) << n;
            // A sprite of the right name but another kind would not count as a painted picture.
            EXPECT_EQ(info->kind, SpriteInfo::Kind::Icon) << n;
        }
    }
}

// A row of three slots and two arrows, 100 units apart.
struct SmallRow {
    TestRuntime t;
    JobPicture* job = nullptr;
    std::vector<GameObject*> slots, arrows;
    SmallRow() {
        GameObject& o = t.make("Row");
        // Kept off while the row is filled, so that switching it on later lays out complete data.
        o.setActive(false);
        job = &o.addComponent<JobPicture>();
        // The second job has surplus spaces to exercise the splitting, and the third has four
        // names for three slots.
        job->jobs = {"excavator", "  dumpTruck   mobileCrane ", "a b c d"};
        job->spacing = 100.0f;
        job->popDelay = 0.5f;
        for (int i = 0; i < 3; ++i) {
            GameObject& s = t.make("Slot" + std::to_string(i), &o);
            s.addComponent<RectTransform>();
            job->machines.emplace_back(&s.addComponent<Image>());
            slots.push_back(&s);
        }
        // One arrow fewer than slots, because arrows stand between neighbours.
        for (int i = 0; i < 2; ++i) {
            GameObject& a = t.make("Arrow" + std::to_string(i), &o);
            a.addComponent<RectTransform>();
            job->arrows.emplace_back(&a);
            arrows.push_back(&a);
        }
    }
    float x(const GameObject& o) { return o.getComponent<RectTransform>()->anchoredPosition.x; }
    float size(const GameObject& o) { return o.transform().localScale().x; }
};

TEST(JobPicture, ShowsTheLevelsMachinesCentredWithAnArrowBetweenEachPairPoppingInInOrder) {
    SmallRow r;
    test::storeProgress(2, 2);
    r.job->object().setActive(true);
    EXPECT_TRUE(r.slots[0]->activeSelf() && r.slots[1]->activeSelf());
    EXPECT_FALSE(r.slots[2]->activeSelf());
    EXPECT_TRUE(r.arrows[0]->activeSelf());
    EXPECT_FALSE(r.arrows[1]->activeSelf());
    EXPECT_EQ(r.slots[0]->getComponent<Image>()->sprite, "dumpTruck");
    EXPECT_EQ(r.slots[1]->getComponent<Image>()->sprite, "mobileCrane");
    EXPECT_NE(r.slots[0]->getComponent<Image>()->color, r.slots[1]->getComponent<Image>()->color);
    // Slot i of n sits at (i - (n - 1) / 2) times the spacing. With two machines 100 apart that
    // gives -50 and 50, and the arrow falls midway at 0.
    EXPECT_FLOAT_EQ(r.x(*r.slots[0]), -50.0f);
    EXPECT_FLOAT_EQ(r.x(*r.slots[1]), 50.0f);
    EXPECT_FLOAT_EQ(r.x(*r.arrows[0]), 0.0f);
    // The first machine, then the arrow, then the second.
    r.t.seconds(0.2);
    EXPECT_GT(r.size(*r.slots[0]), 0.5f);
    // 0.2 s is less than the pop delay of 0.5 s, so the arrow and the second machine still have no
    // size.
    EXPECT_EQ(r.size(*r.arrows[0]), 0.0f);
    EXPECT_EQ(r.size(*r.slots[1]), 0.0f);
    r.t.seconds(1.5);
    for (GameObject* o : {r.slots[0], r.slots[1], r.arrows[0]})
        EXPECT_FLOAT_EQ(r.size(*o), 1.0f) << o->name();
    // Shown again for another level, the row is laid out again.
    r.job->show(1);
    EXPECT_FALSE(r.slots[1]->activeSelf());
    EXPECT_FALSE(r.arrows[0]->activeSelf());
    // A single machine is centred at 0, which shows that the earlier offset of -50 was not kept.
    EXPECT_FLOAT_EQ(r.x(*r.slots[0]), 0.0f);
    // The surplus spaces gave no empty machine names that would have been logged.
    EXPECT_EQ(r.t.log().captured().size(), 0u);
}

TEST(JobPicture, ALevelWithoutAJobOrWithMoreMachinesThanSlotsIsLoggedNotACrash) {
    SmallRow r;
    // There are three jobs, so level 9 looks for position 8 and leaves the slots hidden.
    r.job->show(9);
    for (GameObject* o : r.slots)
        EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(r.t.log().contains("JobPicture: jobs has no element 8"));
    r.job->show(3); // four machines, three slots: the first three are shown
    EXPECT_TRUE(r.slots[2]->activeSelf());
    EXPECT_TRUE(r.arrows[1]->activeSelf());
    // Positions count from 0, so the fourth machine is the missing element 3.
    EXPECT_TRUE(r.t.log().contains("JobPicture: machines has no element 3"));
}

TEST(Briefing, ShowsTheJobInPicturesAndSaysItsSentence) {
    Shipped s("Gameplay", 8);
    s.t.frames(2);
    GameObject& panel = s.at("Canvas/MissionPanel");
    ASSERT_TRUE(panel.activeInHierarchy());
    EXPECT_EQ(s.shown("Canvas/MissionPanel/Card/Job"), kJobs[7]);
    GameObject& sentence = s.at("Canvas/MissionPanel/Card/Text");
    const std::string text = sentence.getComponent<Text>()->text;
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(spoken(sentence, text)) << text;
    // Closed and opened again: the pictures come again and the sentence is said again.
    panel.setActive(false);
    s.t.seconds(3.0);
    panel.setActive(true);
    s.t.frames(2);
    // Below full size again, which shows that the pop restarted instead of staying finished from
    // the first opening.
    EXPECT_LT(s.at("Canvas/MissionPanel/Card/Job/Machine2").transform().localScale().x, 1.0f);
    EXPECT_TRUE(spoken(sentence, text));
    EXPECT_FALSE(s.t.log().contains("no voice clip"));
}

TEST(LoadingScreen, ShowsTheNextJobAndItsFirstMachineDrivingAcross) {
    Shipped s("LoadingScene", 6);
    // Level 6 is position 5 in the table: bulldozer, then dump truck. The driver takes the first
    // of them.
    EXPECT_EQ(s.shown("Canvas/NextJob/Job"), kJobs[5]);
    GameObject& driver = s.at("Canvas/Road/Driver");
    EXPECT_EQ(driver.getComponent<Image>()->sprite, "bulldozer");
    auto* rect = driver.getComponent<RectTransform>();
    const auto* drive = driver.getComponent<DriveAcross>();
    ASSERT_NE(drive, nullptr);
    const float from = drive->fromX, to = drive->toX;
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        // Eight samples one second apart stay inside the nine seconds that the screen is kept.
        s.t.seconds(1.0);
        xs.push_back(rect->anchoredPosition.x);
    }
    // It drives right, leaves and comes in again from the left, all before the scene switches.
    EXPECT_LT(xs[0], xs[1]);
    bool cameAgain = false;
    // Driving right makes the position grow, so a smaller value than the one before means it
    // re-entered from the left.
    for (size_t i = 1; i < xs.size(); ++i)
        cameAgain |= xs[i] < xs[i - 1];
    EXPECT_TRUE(cameAgain);
    for (float x : xs) {
        EXPECT_GE(x, from);
        EXPECT_LE(x, to);
    }
    EXPECT_EQ(s.t.runtime().scenes().activeName(), "LoadingScene") << "the nine seconds are kept";
}

TEST(LoadingScreen, BeforeTheFirstGameShowsThePracticeYardsMachineNotTheStoredLevels) {
    TestRuntime t(TestRuntime::shippedAssets());
    SceneManager& scenes = t.runtime().scenes();
    scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    // Leaves the tutorial flag unwritten, which is why the Shipped helper is not used. Stored
    // level 6 would show a bulldozer first, so an excavator proves that the level was passed over.
    test::storeProgress(6, 6, false);
    scenes.switchNow(scenes.indexOf("LoadingScene"));
    t.frames(1);
    std::vector<std::string> shown;
    for (const auto& slot : t.scene().findPath("Canvas/NextJob/Job")->getComponent<JobPicture>()->machines)
        if (slot && slot->object().activeInHierarchy()) shown.push_back(slot->sprite);
    EXPECT_EQ(shown, std::vector<std::string>{"excavator"});
    EXPECT_EQ(t.scene().findPath("Canvas/Road/Driver")->getComponent<Image>()->sprite, "excavator");
}

struct EndPanel {
    const char* name;
    const char* panel;
    const char* sound;  // the panel's own sound
    const char* line;   // what is said
    // Zero also selects the unhappy face and skips the star checks.
    int stars;
};

class EndPanels : public ::testing::TestWithParam<EndPanel> {};

TEST_P(EndPanels, SayItWithAFaceStarsASoundAndTheSpokenLine) {
    const EndPanel& p = GetParam();
    Shipped s("Gameplay", 1);
    // The briefing is put away first, so the end panel is opened without it.
    s.at("Canvas/MissionPanel").setActive(false);
    const std::string path = std::string("Canvas/") + p.panel;
    s.at(path).setActive(true);
    s.t.frames(2);
    EXPECT_EQ(s.at(path + "/Card/Face/Face").getComponent<Image>()->sprite,
              p.stars ? "happyFace" : "oopsFace");
    // The sound belongs to a direct child of the panel, found by the name given in the case.
    const AudioSource* sound = s.at(path).transform().find(p.sound)->object().getComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->lastPlayed(), p.sound == std::string("Cheer") ? "cheer" : "oops");
    // The title's source must be speaking the expected line, so changing the wording needs a
    // matching clip.
    EXPECT_TRUE(spoken(s.at(path + "/Card/Title"), p.line));
    if (p.stars) {
        // The stars come one after another.
        s.t.seconds(0.8);
        const float first = s.at(path + "/Card/Stars/Star1").transform().localScale().x;
        const float last = s.at(path + "/Card/Stars/Star3").transform().localScale().x;
        // At this moment the first star has grown further than the third, which proves the order
        // without fixing exact times.
        EXPECT_GT(first, last);
        s.t.seconds(2.0);
        for (int i = 1; i <= p.stars; ++i)
            EXPECT_FLOAT_EQ(s.at(path + "/Card/Stars/Star" + std::to_string(i)).transform().localScale().x, 1.0f);
    }
    EXPECT_FALSE(s.t.log().contains("no voice clip"));
}

// The last argument turns the case name into the test's suffix, so names are limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, EndPanels,
                         ::testing::Values(EndPanel{"completion", "LevelComplete", "Cheer", "Well done!", 3},
                                           EndPanel{"game_over", "GameOver", "Oops", "Oops! Try again?", 0}),
                         [](const ::testing::TestParamInfo<EndPanel>& info) { return std::string(info.param.name); });

// A machine that a level hands the controls to says its name: every machine of every shipped level.
TEST(MachineNames, EveryMachineOfTheShippedLevelsHasASpokenNameWithItsClip) {
    Shipped s("Gameplay", 1);
    VoiceClips& clips = s.t.runtime().service<VoiceClips>();
    int machines = 0;
    for (const VehicleController* v : s.at("Levels").getComponentsInChildren<VehicleController>(true)) {
        SCOPED_TRACE(v->object().name());
        ++machines;
        const auto* name = v->object().getComponent<SpokenName>();
        // Stops before the name is dereferenced; the trace above tells which machine lacks it.
        ASSERT_NE(name, nullptr);
        // Having a name is not enough: its text must also lead to a clip.
        EXPECT_TRUE(clips.clipFor(name->spokenName).has_value()) << name->spokenName;
    }
    // Guards against an empty search, where the loop would check nothing and the test would still
    // pass.
    EXPECT_GE(machines, 8);
}

} // namespace
} // namespace dig
