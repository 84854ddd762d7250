#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Service.h"
#include "platform/render/TexturePatterns.h"

namespace dig {

/// Screen capture to PNG files. A capture asked for during a frame is taken from that frame's finished
/// picture, at `sizeFactor` times the window's resolution (the picture is drawn again at that size, not
/// stretched). Runs without a window drop the request (counted in skipped()).
class ScreenCapture : public Service {
public:
    struct Request {
        std::filesystem::path file;
        int sizeFactor = 1;
    };

    /// Made by runtime.service<ScreenCapture>().
    explicit ScreenCapture(Runtime& runtime) : Service(runtime) {}

    /// Asks for a picture of this frame in `file`; a size factor below 1 counts as 1.
    void capture(const std::filesystem::path& file, int sizeFactor = 1);
    /// Asks for a picture of this frame in the `screenshots` folder of the data folder, under `fileName`.
    /// A name that is not a plain file name (a folder part, "..", an absolute path) is refused with one log
    /// line, and so is every name when the run keeps no data folder. Returns the file, or "" when refused.
    std::filesystem::path captureScreenshot(const std::string& fileName, int sizeFactor = 1);
    /// The folder that captureScreenshot writes to ("" when the run keeps no data folder).
    [[nodiscard]] std::filesystem::path screenshotFolder() const;
    /// The requests waiting for this frame's picture (the renderer takes them).
    [[nodiscard]] std::vector<Request> take();
    /// Requests waiting for this frame's picture.
    [[nodiscard]] size_t pending() const { return requests_.size(); }
    /// Files written so far.
    [[nodiscard]] int written() const { return written_; }
    /// Counts one file written (the renderer calls it).
    void noteWritten() { ++written_; }
    /// Requests dropped because the run has no window.
    [[nodiscard]] int skipped() const { return skipped_; }

    /// Without a window nothing draws: this frame's requests are dropped.
    void afterLateFrame() override;

private:
    std::vector<Request> requests_;
    int written_ = 0;
    int skipped_ = 0;
};

/// Writes RGBA pixels to a PNG; `bottomUp` when the rows come from GL (first row at the bottom).
/// Returns false and sets `error` when the file cannot be written.
[[nodiscard]] bool writePng(const std::filesystem::path& file, const Pixels& pixels, bool bottomUp, std::string& error);

} // namespace dig
