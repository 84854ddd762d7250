#include "platform/render/ScreenCapture.h"

#include <algorithm>

#include <stb_image_write.h>

#include "platform/core/Runtime.h"

namespace dig {

void ScreenCapture::capture(const std::filesystem::path& file, int sizeFactor) {
    requests_.push_back({file, std::max(sizeFactor, 1)});
}

std::vector<ScreenCapture::Request> ScreenCapture::take() {
    std::vector<Request> out;
    out.swap(requests_);
    return out;
}

void ScreenCapture::afterLateFrame() {
    // A run without a window has no picture: the request is noted and dropped, and the game's log stays
    // exactly what the game wrote.
    if (!runtime().config().headless || requests_.empty()) return;
    skipped_ += static_cast<int>(take().size());
}

bool writePng(const std::filesystem::path& file, const Pixels& p, bool bottomUp, std::string& error) {
    std::vector<std::uint8_t> rows(p.rgba.size());
    const size_t stride = static_cast<size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y) {
        const int from = bottomUp ? p.height - 1 - y : y;
        std::copy_n(p.rgba.begin() + static_cast<ptrdiff_t>(from * stride), stride,
                    rows.begin() + static_cast<ptrdiff_t>(y * stride));
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), p.width, p.height, 4, rows.data(), static_cast<int>(stride))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace dig
