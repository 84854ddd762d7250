/*
 * Plays level 2 from the level selection with scripted input on a LevelBot and checks the outcome
 * with GoogleTest. The run drives the truck away and resets it, drives it to the parking spot,
 * then drags four pieces onto their zones in the picture that opens. Each step starts from the
 * state the one before left, so their order matters. The run asserts nothing itself: it fills a
 * result struct, which the first test judges, while the second compares the traces of two runs.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/LevelBot.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level2/Site/";
const std::string kTruck = kSite + "Truck";
const std::string kPicture = kSite + "UI/PicturePanel/";
const std::string kTaskPercent = "Canvas/GamePlay/TaskBar/Percent";
// Each name builds two paths, Pieces/Body and Zones/BodyZone for example, and the list order is
// the order of the drops.
const std::vector<std::string> kPieces = {"Body", "Cab", "WheelBack", "WheelFront"};

// What the open picture shows (its frame, places and pieces) against the buttons and bars that stay on screen.
// The layout is scaled evenly into every window (4:3, 16:9, 20:9), so reference units speak for each shape.
std::string pictureOverlaps(LevelBot& bot) {
    const std::vector<std::string> hud = {"Canvas/GamePlay/PauseButton", "Canvas/GamePlay/BriefingButton",
                                          "Canvas/GamePlay/Progress", "Canvas/GamePlay/TaskBar"};
    std::vector<std::string> picture = {kPicture + "Frame", kPicture + "Road"};
    for (const std::string& piece : kPieces) {
        picture.push_back(kPicture + "Zones/" + piece + "Zone");
        picture.push_back(kPicture + "Pieces/" + piece);
    }
    const UiRect screen{{0.0f, 0.0f}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight}};
    // Gives no rect for an object that is missing, inactive or without a RectTransform. The loop
    // below counts that as a fault for a picture part but skips it for a button or bar.
    auto rectOf = [&](const std::string& path) -> std::optional<UiRect> {
        const GameObject* o = bot.find(path);
        if (!o || !o->activeInHierarchy()) return std::nullopt;
        if (const auto* rect = o->getComponent<RectTransform>()) return UiLayout::rectOf(*rect);
        return std::nullopt;
    };
    std::string faults;
    for (const std::string& p : picture) {
        const auto a = rectOf(p);
        // Without this fault a picture that never opened would give an empty string and pass.
        if (!a) {
            faults += p + " is not shown\n";
            continue;
        }
        // The comparisons are strict, so a part may touch the screen's edge exactly.
        if (a->min.x < screen.min.x || a->min.y < screen.min.y || a->max.x > screen.max.x || a->max.y > screen.max.y)
            faults += p + " leaves the screen\n";
        for (const std::string& h : hud)
            if (const auto b = rectOf(h); b && a->overlaps(*b)) faults += p + " slips under " + h + "\n";
    }
    return faults;
}

// The defaults count as failures, so a run that returns early cannot pass; pictureFaults starts
// non-empty because the test expects an empty string.
struct LevelTwoRun {
    std::string pictureFaults = "not checked";
    bool resetWorks = false, trafficMoved = false, parked = false, pictureShown = false, wrongDropIgnored = false, complete = false;
    std::vector<std::string> percentAfterEachPiece;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

LevelTwoRun playLevelTwo() {
    LevelTwoRun r;
    LevelBot bot(2);
    if (!bot.openFromLevelSelection()) return r;
    // A false start into the houses; the pause panel's reset puts the truck back on the street.
    const glm::vec3 start = bot.position(kTruck);
    bot.axis("Horizontal", 1.0f);
    bot.axis("Vertical", 1.0f);
    bot.wait(3.0);
    bot.stopDriving();
    const glm::vec3 off = bot.position(kTruck);
    bot.tap("Canvas/GamePlay/PauseButton");
    bot.wait(0.5);
    bot.tap("Canvas/Pause/Card/ResetButton");
    bot.wait(1.0);
    const glm::vec3 back = bot.position(kTruck);
    // The truck must first have got more than 3 units away in x, or a reset that did nothing would
    // pass. From x = 2 it has to pass 5, then come back within 0.2 of the start, height ignored.
    r.resetWorks = off.x > start.x + 3.0f && !bot.shown("Canvas/Pause") &&
                   glm::length(glm::vec2(back.x - start.x, back.z - start.z)) < 0.2f;
    // Sampled after the reset, so only movement during the next drive counts.
    const glm::vec3 carBefore = bot.position(kSite + "Car1");
    // Up the near lane of the street; the traffic keeps to the far lane and the back street.
    bot.driveTo(kTruck, {2.0f, 50.0f}, 3.0f, 40.0);
    r.trafficMoved = glm::length(bot.position(kSite + "Car1") - carBefore) > 5.0f;
    // Arriving at the point is not enough; the log must also hold "reached".
    r.parked = bot.driveTo(kTruck, {2.0f, 88.0f}, 1.0f, 40.0, 0.7f, [&] { return bot.logged("reached"); }) &&
               bot.logged("reached");
    r.pictureShown = bot.runUntil([&] { return bot.shown(kPicture + "Pieces/Body"); }, 2.0);
    bot.wait(1.0);
    // Measured before the first drag, while the pieces still lie where the picture put them.
    r.pictureFaults = pictureOverlaps(bot);
    // A piece dropped on another piece's place slides home and counts nothing.
    bot.drag(kPicture + "Pieces/Cab", kPicture + "Zones/BodyZone");
    bot.wait(1.0);
    r.wrongDropIgnored = bot.shown(kPicture + "Pieces/Cab") && bot.shown(kPicture + "Zones/BodyZone") &&
                         bot.text(kTaskPercent) == "0%";
    for (const std::string& piece : kPieces) {
        bot.drag(kPicture + "Pieces/" + piece, kPicture + "Zones/" + piece + "Zone");
        bot.wait(2.5);
        // Read 2.5 s after each drop; four pieces should give 25%, 50%, 75% and 100%.
        r.percentAfterEachPiece.push_back(bot.text(kTaskPercent));
    }
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({"Site/Truck", "Site/Car1", "Site/Car2", "Site/Car3"});
    return r;
}

TEST(Level2, TheTruckParksAndThePictureIsBuilt) {
    const LevelTwoRun r = playLevelTwo();
    EXPECT_TRUE(r.resetWorks) << "the pause panel's reset puts the truck back at its start and resumes";
    EXPECT_TRUE(r.trafficMoved) << "the cars go round their loop";
    // Stops here on failure, since the later checks need the picture that parking opens. The two
    // checks above only report, so they don't hide this one.
    ASSERT_TRUE(r.parked) << "the truck reaches the blinking spot\n" << r.trace;
    EXPECT_TRUE(r.pictureShown) << "parking opens the picture";
    EXPECT_EQ(r.pictureFaults, "") << "the picture keeps clear of the buttons and bars and stays on screen";
    EXPECT_TRUE(r.wrongDropIgnored) << "a piece on the wrong place goes home and counts nothing";
    EXPECT_EQ(r.percentAfterEachPiece, (std::vector<std::string>{"25%", "50%", "75%", "100%"}))
        << "each right piece counts one quarter on the task bar";
    EXPECT_TRUE(r.complete) << "the last piece completes the level once and unlocks level 3\n" << r.trace;
    std::printf("level 2: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level2, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelTwo().trace, playLevelTwo().trace);
}

} // namespace
} // namespace dig::test
