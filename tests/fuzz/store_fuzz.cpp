// libFuzzer target: any bytes found as the store's file. Opening never crashes; a damaged file is moved
// aside; and what the run then writes and flushes is read back by the next run, so no progress is lost.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = std::filesystem::temp_directory_path() / ("digsite-fuzz-store-" + std::to_string(::getpid()));
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const auto file = folder / "prefs.sqlite";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    dig::Log log;
    log.capture(true);
    bool persistent = false;
    {
        dig::KeyValueStore store(file, log);
        persistent = store.isPersistent();
        // Reads of whatever the file held, then the writes of a level completion.
        (void)store.getInt("level", 1);
        (void)store.hasKey("levelUnlock");
        store.setInt("level", store.getInt("level", 1) + 1);
        store.setInt("levelUnlock", 7);
        store.deleteKey("ImageName");
        store.flush();
    }
    if (!persistent) return 0;
    dig::KeyValueStore again(file, log);
    if (again.getInt("levelUnlock", 0) != 7 || again.hasKey("ImageName")) { // progress was lost
        for (const std::string& line : log.captured()) std::fprintf(stderr, "store: %s\n", line.c_str());
        std::fprintf(stderr, "levelUnlock %d, ImageName %s\n", again.getInt("levelUnlock", 0),
                     again.hasKey("ImageName") ? "still there" : "gone");
        std::abort();
    }
    return 0;
}
