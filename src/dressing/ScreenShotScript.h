#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dig {

/// Developer screenshots from the keyboard: F takes one, P pauses and resumes, I starts recording (one
/// picture per 1 / `VideoRecordingFPS` of game time, the game frozen for each) and O stops it. Pictures go
/// to the screenshots folder as `ImagePrefix` + number + ".png"; the number survives restarts.
class ScreenShotScript : public Component {
public:
    std::string ImagePrefix = "Image "; ///< start of every file name
    int resolutionX = 2;                ///< the picture is this many times the screen's size
    float CurrentTime = 0.0f;           ///< game time gathered since the last recorded frame, seconds
    bool TakingScreenShots = false;     ///< recording is running
    float VideoRecordingFPS = 12.0f;    ///< recorded pictures per second of game time

    void started() override;
    void physicsStep() override;
    void frame() override;

    /// Captures one picture under the next number.
    void TakeScreenShot();

    [[nodiscard]] int lastImageNumber() const { return imageName; }

private:
    int imageName = 0;
    bool StartRecording = false;
    bool inScreenShot = false;
    bool paused = false;
};

} // namespace dig
