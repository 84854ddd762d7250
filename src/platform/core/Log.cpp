/*
 * Builds each line's text once and hands it to whichever sinks are on: stdout, a file or a list in
 * memory. A failed file write is not reported on the spot but remembered for fileFailed.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>

namespace dig {

struct Log::FileSink {
    std::FILE* file = nullptr;
    bool failed = false;
    ~FileSink() {
        if (file) std::fclose(file);
    }
};

Log::Log() = default;
Log::~Log() { flush(); }

bool Log::toFile(const std::string& path) {
    auto sink = std::make_unique<FileSink>();
    sink->file = std::fopen(path.c_str(), "we"); // "e": programs the game starts do not inherit it
    if (!sink->file) return false;
    // Replaced only after a successful open, so a failed call leaves any earlier file in use.
    file_ = std::move(sink);
    return true;
}

void Log::write(std::string_view line) {
    std::string text;
    if (times_ && clock_)
        text = fmt::format("{:.3f} {}", clock_(), line);
    else
        text = std::string(line);
    if (stdout_) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (file_) {
        if (std::fwrite(text.data(), 1, text.size(), file_->file) != text.size() ||
            std::fputc('\n', file_->file) == EOF)
            file_->failed = true;
    }
    // Keeps the line without its time: with times on, "1.500 start" is still captured as "start",
    // so contains and count match exactly.
    if (capture_) lines_.emplace_back(line);
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int Log::count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void Log::flush() {
    if (stdout_) std::fflush(stdout);
    if (file_ && std::fflush(file_->file) != 0) file_->failed = true;
}

bool Log::fileFailed() const {
    return file_ && file_->failed;
}

} // namespace dig
