/*
 * Checks how mesh files are read from the assets folder: geometry, named parts, sharing, error
 * messages and which paths are refused. Each test writes small files into its runtime's folder and
 * requests them through the fixture's own cache. A refused request returns a null mesh and puts
 * the reason in the error string, which the tests search for a telling word.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/render/MeshFile.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// A new instance is made for each test, so no test sees files cached by another.
class MeshFileTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    void write(const std::string& rel, const std::string& text) { t.writeFile(rel, text); }
    MeshPtr get(const std::string& ref, std::string& error) { return cache.get(t.folder(), ref, error); }
    MeshFileCache cache;
};

// Three corners in the plane y = 0 and no normals, so the reader has to work them out from the
// winding.
constexpr const char* kTriangle = R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,2,1]})";

TEST_F(MeshFileTest, ReadsOneMeshAndComputesMissingNormals) {
    write("generated/tri.json", kTriangle);
    std::string error;
    MeshPtr m = get("generated/tri.json", error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->vertices.size(), 3u);
    // Wound 0, 2, 1: counter-clockwise seen from above, so the normal points up.
    EXPECT_NEAR(m->vertices[0].normal.y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m->bounds().max.x, 1.0f);
    // The same pointer means that the second request was answered from the cache.
    EXPECT_EQ(get("generated/tri.json", error).get(), m.get()) << "read once, then shared";
}

TEST_F(MeshFileTest, NamedMeshesOfOneFile) {
    write("generated/wall.json", std::string(R"({"meshes": {"chunk0": )") + kTriangle + R"(, "chunk1": )" + kTriangle + "}}");
    std::string error;
    MeshPtr a = get("generated/wall.json#chunk0", error);
    MeshPtr b = get("generated/wall.json#chunk1", error);
    ASSERT_TRUE(a && b) << error;
    // Both parts hold the same triangle, so their ids must come from being separate meshes and not
    // from their content.
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(a->name, "chunk0");
    EXPECT_FALSE(get("generated/wall.json#chunk9", error));
    EXPECT_NE(error.find("chunk9"), std::string::npos);
}

TEST_F(MeshFileTest, BadFilesNameTheirFault) {
    // Each text breaks one rule: index 7 with only corners 0 to 2, no positions, five numbers
    // where triples are needed, one uv pair for three corners, and text that isn't JSON.
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,1,7]})", "index"},
        {R"({"indices": [0,1,2]})", "positions"},
        {R"({"positions": [0,0,0, 1,0], "indices": [0]})", "positions"},
        {R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,1,2], "uvs": [0,0]})", "uvs"},
        {"not json", "JSON"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so that the cache can't answer with the result of an earlier
        // one.
        const std::string rel = "bad" + std::to_string(n++) + ".json";
        write(rel, c.text);
        std::string error;
        EXPECT_FALSE(get(rel, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(MeshFileTest, PathsMustStayInsideTheAssets) {
    std::string error;
    EXPECT_FALSE(get("../outside.json", error));
    EXPECT_FALSE(get("/etc/passwd", error));
    EXPECT_NE(error.find("inside the assets"), std::string::npos);
}

TEST_F(MeshFileTest, ALinkLeadingOutOrAPipeIsNeverRead) {
    // Placed beside the assets folder and named after it, so that it is truly outside and differs
    // between test folders.
    const auto outside = t.folder().parent_path() / (t.folder().filename().string() + "-outside.json");
    // The content is a valid mesh, so a refusal can only be due to where the file lies.
    std::ofstream(outside) << kTriangle;
    // The reference "link.json" looks harmless as text, so the check has to follow the link to its
    // target.
    std::filesystem::create_symlink(outside, t.folder() / "link.json");
    // Opening a pipe for reading waits for a writer, and there is none here, so the file type must
    // be checked before opening.
    ASSERT_EQ(mkfifo((t.folder() / "pipe.json").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(get("link.json", error));
    EXPECT_NE(error.find("inside the assets"), std::string::npos) << error;
    EXPECT_FALSE(get("pipe.json", error)) << "a pipe would block the game here";
    EXPECT_NE(error.find("a regular file"), std::string::npos) << error;
    // It lies outside the test's own folder, so it is removed by hand.
    std::filesystem::remove(outside);
}

} // namespace
} // namespace dig
