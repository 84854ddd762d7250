/*
 * Queues requests for pictures of the current frame and turns finished pixels into PNG files. Both
 * capture calls end in one queue, which take() hands over whole; in a headless run
 * afterLateFrame() empties it instead and counts what it dropped. Asking for a picture writes
 * nothing, so a returned path says where the file is meant to go, not that it exists. writePng()
 * works apart from the queue and keeps no state.
 */
#include "platform/render/ScreenCapture.h"

#include <algorithm>

#include <stb_image_write.h>

#include "platform/core/Runtime.h"

namespace dig {

void ScreenCapture::capture(const std::filesystem::path& file, int sizeFactor) {
    requests_.push_back({file, std::max(sizeFactor, 1)});
}

namespace {
// A plain file name: no folder part, nothing that walks out of the folder, no hidden characters.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char ch : name)
        if (ch == '/' || ch == '\\' || ch == '\0' || static_cast<unsigned char>(ch) < 0x20) return false;
    // Slashes are already ruled out, so this catches a root without one, such as the drive prefix
    // "C:" on Windows.
    return !std::filesystem::path(name).has_root_path();
}
} // namespace

std::filesystem::path ScreenCapture::screenshotFolder() const {
    const std::filesystem::path& data = runtime().config().dataDir;
    return data.empty() ? std::filesystem::path() : data / "screenshots";
}

std::filesystem::path ScreenCapture::captureScreenshot(const std::string& fileName, int sizeFactor) {
    if (!isPlainFileName(fileName)) {
        runtime().log().write("screen capture refused: \"" + fileName + "\" is not a file name");
        return {};
    }
    const std::filesystem::path folder = screenshotFolder();
    if (folder.empty()) {
        runtime().log().write("screen capture refused: no data folder");
        return {};
    }
    const std::filesystem::path file = folder / fileName;
    capture(file, sizeFactor);
    return file;
}

std::vector<ScreenCapture::Request> ScreenCapture::take() {
    std::vector<Request> out;
    // The swap leaves the queue empty, so a request is handed out only once.
    out.swap(requests_);
    return out;
}

void ScreenCapture::afterLateFrame() {
    // A run without a window has no picture: the request is noted and dropped, and the game's log stays
    // exactly what the game wrote.
    if (!runtime().config().headless || requests_.empty()) return;
    skipped_ += static_cast<int>(take().size());
}

// Needs width * height * 4 bytes in p.rgba, with no padding between rows.
bool writePng(const std::filesystem::path& file, const Pixels& p, bool bottomUp, std::string& error) {
    std::vector<std::uint8_t> rows(p.rgba.size());
    const size_t stride = static_cast<size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y) {
        // With height 4 and bottomUp, output row 0 comes from row 3 and row 3 from row 0.
        const int from = bottomUp ? p.height - 1 - y : y;
        std::copy_n(p.rgba.begin() + static_cast<ptrdiff_t>(from * stride), stride,
                    rows.begin() + static_cast<ptrdiff_t>(y * stride));
    }
    std::error_code ec;
    // Passing ec keeps this from throwing; a folder that cannot be made shows up as the failed
    // write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), p.width, p.height, 4, rows.data(), static_cast<int>(stride))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace dig
