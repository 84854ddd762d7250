/*
 * Checks how resolveAssetFile turns a relative name into a real file below an assets folder, or
 * into a fault with an empty path. For each table row a fresh tree is built in the temp directory,
 * the name is resolved against it, and the destructor removes the tree. The rows cover names that
 * end at the one box.json, and names refused for their form, their target or its file type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data/AssetFile.h"

namespace dig {
namespace {

namespace fs = std::filesystem;

// An assets folder with a file, a folder, a pipe and links in and out, beside a file outside it.
class AssetFolder {
public:
    AssetFolder() {
        // mkdtemp writes the unique suffix over the X's in place, so the pattern must be a
        // writable string.
        std::string pattern = (fs::temp_directory_path() / "assetfile-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        assets_ = root_ / "assets";
        fs::create_directories(assets_ / "meshes");
        std::ofstream(assets_ / "meshes" / "box.json") << "{}";
        std::ofstream(root_ / "secret.json") << "{}";
        fs::create_symlink(root_ / "secret.json", assets_ / "meshes" / "out.json");
        // A relative link target is read from the link's own folder, so this one leads to
        // meshes/box.json.
        fs::create_symlink("box.json", assets_ / "meshes" / "in.json");
        fs::create_symlink(root_ / "none.json", assets_ / "meshes" / "dangling.json");
        mkfifo((assets_ / "meshes" / "pipe.json").c_str(), 0600);
    }
    ~AssetFolder() { fs::remove_all(root_); }
    [[nodiscard]] const fs::path& assets() const { return assets_; }

private:
    fs::path root_, assets_;
};

struct Naming {
    const char* name;
    std::string relative;
    AssetFileFault fault;
};

class ResolveAssetFile : public ::testing::TestWithParam<Naming> {};

TEST_P(ResolveAssetFile, FindsOnlyRegularFilesInsideTheAssets) {
    AssetFolder folder;
    const AssetFile found = resolveAssetFile(folder.assets(), GetParam().relative);
    EXPECT_EQ(found.fault, GetParam().fault) << expectedInstead(found.fault);
    if (found) {
        // The expected path is made canonical too, because the temp directory may itself lie
        // behind a link.
        EXPECT_EQ(found.path, fs::canonical(folder.assets() / "meshes" / "box.json"));
    } else {
        EXPECT_TRUE(found.path.empty());
        EXPECT_FALSE(expectedInstead(found.fault).empty());
    }
}

// ParentStep climbs from meshes past assets to a secret.json that does exist, so the step itself
// is the fault, not a missing file. dangling.json also points outside, but its target is absent,
// so it counts as Missing rather than LeavesAssets.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveAssetFile,
    ::testing::Values(Naming{"PlainFile", "meshes/box.json", AssetFileFault::None},
                      Naming{"LinkThatStaysInside", "meshes/in.json", AssetFileFault::None},
                      Naming{"DotSegmentsThatStayInside", "meshes/./box.json", AssetFileFault::None},
                      Naming{"Empty", "", AssetFileFault::Empty},
                      Naming{"Absolute", "/etc/passwd", AssetFileFault::Absolute},
                      Naming{"ParentStep", "meshes/../../secret.json", AssetFileFault::ParentStep},
                      Naming{"Missing", "meshes/none.json", AssetFileFault::Missing},
                      Naming{"DanglingLink", "meshes/dangling.json", AssetFileFault::Missing},
                      Naming{"LinkLeadingOut", "meshes/out.json", AssetFileFault::LeavesAssets},
                      Naming{"Pipe", "meshes/pipe.json", AssetFileFault::NotRegular},
                      Naming{"Folder", "meshes", AssetFileFault::NotRegular}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dig
