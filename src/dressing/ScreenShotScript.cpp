/*
 * Numbers and saves screenshots on key presses, singly or as a timed recording. The physics step
 * turns the record keys into StartRecording and mirrors it in TakingScreenShots; the frame step
 * reads that flag, gathers time and queues a capture with the clock stopped. TakeScreenShot raises
 * inScreenShot, and the end of a frame step lowers it and starts the clock again, so the two steps
 * work together through these flags and the shared time scale.
 */
#include "dressing/ScreenShotScript.h"

#include <fmt/format.h>

#include "flow/Preferences.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/Keyboard.h"
#include "platform/render/ScreenCapture.h"
#include "platform/store/KeyValueStore.h"

namespace dig {

namespace {
constexpr const char* kShotKey = "F";
constexpr const char* kPauseKey = "P";
constexpr const char* kRecordKey = "I";
constexpr const char* kStopKey = "O";
constexpr const char* kShotMethod = "TakeScreenShot";
} // namespace

void ScreenShotScript::started() {
    // Holds the last number used; 0 with nothing stored makes the first picture number 1, as the
    // count goes up before the capture.
    imageName = readStoredInt(kImageNameKey, 0);
}

void ScreenShotScript::TakeScreenShot() {
    inScreenShot = true;
    Log& log = runtime().log();
    log.write("Taking Screen Shot");
    ++imageName;
    writeStoredInt(kImageNameKey, imageName);
    // Flushed at once: a number lost in a crash would make the next run write over a picture.
    runtime().store().flush();
    log.write("Capturing Screen Shot");
    runtime().service<ScreenCapture>().captureScreenshot(ImagePrefix + std::to_string(imageName) + ".png",
                                                         resolutionX);
    log.write("Done Screen Shot Capture");
}

void ScreenShotScript::physicsStep() {
    const Keyboard& keys = runtime().service<Keyboard>();
    if (keys.wentUp(kShotKey)) TakeScreenShot();
    if (keys.wentUp(kRecordKey)) StartRecording = true;
    if (keys.wentUp(kStopKey)) {
        StartRecording = false;
        // Drops a capture still queued by frame(); the time scale set below then restarts the
        // clock that the queued shot would have released.
        cancelCall(kShotMethod);
    }
    if (StartRecording) {
        TakingScreenShots = true;
    } else {
        TakingScreenShots = false;
        runtime().time().setTimeScale(1.0f);
    }
}

void ScreenShotScript::frame() {
    const Keyboard& keys = runtime().service<Keyboard>();
    Time& time = runtime().time();
    Log& log = runtime().log();
    if (keys.wentUp(kShotKey)) TakeScreenShot();
    if (keys.wentUp(kPauseKey)) {
        if (paused) {
            paused = false;
            time.setTimeScale(1.0f);
            log.write("Resume");
        } else {
            log.write("Pause");
            paused = true;
            time.setTimeScale(0.0f);
        }
    }
    if (TakingScreenShots) {
        CurrentTime += time.deltaTime();
        log.write(fmt::format("Current time{}", CurrentTime));
        // At 12 pictures per second the limit is 0.0833 s: with frames of 0.02 s the fifth reaches
        // 0.10 s and triggers, and the excess is dropped.
        if (1.0f / VideoRecordingFPS < CurrentTime) {
            CurrentTime = 0.0f;
            time.setTimeScale(0.0f);
            // The string has to match the method name registered below.
            callLater(kShotMethod, 0.0f);
        }
    }
    if (inScreenShot) {
        log.write("Out of Screen Shot");
        inScreenShot = false;
        time.setTimeScale(1.0f);
    }
}

DIG_REGISTER_TYPE(ScreenShotScript, t) {
    t.field("ImagePrefix", &ScreenShotScript::ImagePrefix);
    t.field("resolutionX", &ScreenShotScript::resolutionX);
    t.field("CurrentTime", &ScreenShotScript::CurrentTime);
    t.field("TakingScreenShots", &ScreenShotScript::TakingScreenShots);
    t.field("VideoRecordingFPS", &ScreenShotScript::VideoRecordingFPS);
    t.method("TakeScreenShot", &ScreenShotScript::TakeScreenShot);
}

} // namespace dig
