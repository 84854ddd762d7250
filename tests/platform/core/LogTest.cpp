/*
 * Checks through the operating system that the log file is closed to started programs and that
 * failed writes are noticed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/core/Log.h"

namespace dig {
namespace {

namespace fs = std::filesystem;

// The descriptor this process holds for `file`, or -1.
int descriptorOf(const fs::path& file) {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        // Each entry is a link named after a descriptor and pointing at its open file; a link that
        // cannot be read gives an empty path and no exception.
        if (fs::read_symlink(entry.path(), ec) == file) return std::stoi(entry.path().filename().string());
    }
    return -1;
}

TEST(Log, TheLogFileIsNotHandedToProgramsTheGameStarts) {
    std::string pattern = (fs::temp_directory_path() / "log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "run.log";
    {
        // The log ends with this block, before its folder is removed.
        Log log;
        ASSERT_TRUE(log.toFile(file.string()));
        const int fd = descriptorOf(file);
        ASSERT_GE(fd, 0);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "a web-page opener would inherit the log";
        log.write("line");
        log.flush();
        EXPECT_FALSE(log.fileFailed());
    }
    fs::remove_all(pattern);
}

TEST(Log, AFileThatRefusesLinesIsNoticed) {
    Log log;
    // This device opens normally but refuses written data, so the failure can show only once a
    // line is written out.
    ASSERT_TRUE(log.toFile("/dev/full"));
    EXPECT_FALSE(log.fileFailed()) << "nothing written yet";
    log.write("line");
    log.flush();
    EXPECT_TRUE(log.fileFailed());
}

} // namespace
} // namespace dig
