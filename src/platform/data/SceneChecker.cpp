/*
 * Loads the scenes and prefabs of an assets folder without running any game code, and reports what
 * fails to load and which references stay empty. Checker::run reads the list of deliberate gaps,
 * gathers scene paths from the build order and the folder, checks scenes and then prefabs, and
 * turns its counters into the exit code. Each file is built in a Runtime of its own, so nothing
 * carries over from one to the next. A LoadError is counted and logged, and the run goes on with
 * the next file.
 */
#include "platform/data/SceneChecker.h"

#include "platform/core/Component.h" // defines Component before GameObject.h needs it

#include <algorithm>
#include <set>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/data/DeliberatelyUnset.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"

namespace dig {

namespace fs = std::filesystem;

constexpr const char* kDeliberateFile = "deliberately-unset.json";

namespace {

RuntimeConfig checkConfig(const fs::path& assetsDir) {
    RuntimeConfig c;
    c.assetsDir = assetsDir;
    c.headless = true;
    return c;
}

// A folder that does not exist gives an empty list, so an assets folder without prefabs is no
// error.
std::vector<fs::path> jsonFilesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

class Checker {
public:
    // Paths are made canonical so that "./assets" and "assets" name a file the same way, once.
    Checker(const fs::path& assetsDir, Log& log) : assets_(canonical(assetsDir)), log_(log) {}

    int run() {
        try {
            deliberate_ = DeliberatelyUnset::read(assets_ / kDeliberateFile);
        } catch (const LoadError& e) {
            // The run goes on without the list: every empty reference is then judged on its own,
            // and the result is 2 in any case.
            bad(e);
        }
        // A scene that is in the build order and also lies under scenes/ is checked once, because
        // both paths are canonical before they go in.
        std::set<fs::path> scenes;
        {
            Runtime rt(checkConfig(assets_));
            try {
                rt.scenes().loadBuildOrder(assets_);
                for (const auto& e : rt.scenes().buildOrder()) scenes.insert(canonical(e.file));
            } catch (const LoadError& e) {
                bad(e);
            }
        }
        // Input scripts may sit beside the scenes they drive ("name.input.json"); they are not scenes.
        for (const fs::path& p : jsonFilesUnder(assets_ / "scenes"))
            if (p.filename() != "build.json" && !p.filename().string().ends_with(".input.json"))
                scenes.insert(canonical(p));
        for (const fs::path& p : scenes) checkScene(p);
        for (const fs::path& p : jsonFilesUnder(assets_ / "prefabs")) checkPrefab(p);
        // Has to follow the scene checks, since an entry counts as used only through the covers()
        // calls made there.
        for (const std::string& entry : deliberate_.unused())
            log_.write(std::string(kDeliberateFile) + ": covers nothing any more: " + entry);
        log_.write("checked " + std::to_string(files_) + " files: " + std::to_string(emptyReferences_) +
                   " references not set (" + std::to_string(deliberateReferences_) + " deliberately), " +
                   std::to_string(badFiles_) + " bad files");
        // A bad file outweighs everything else. Without one, 5 empty references of which 5 are
        // deliberate give 0, and 5 of which 3 are deliberate give 1.
        if (badFiles_ > 0) return 2;
        return emptyReferences_ > deliberateReferences_ ? 1 : 0;
    }

private:
    // The weak form accepts a path whose last parts do not exist; if even that fails, the path is
    // tidied as text only.
    static fs::path canonical(const fs::path& p) {
        std::error_code ec;
        const fs::path c = fs::weakly_canonical(p, ec);
        return ec ? p.lexically_normal() : c;
    }
    // Gives "scenes/a.json" for a file in the assets folder, with forward slashes on every
    // platform. Both the list lookup and instantiatePrefab are given this form.
    std::string relative(const fs::path& p) const {
        return canonical(p).lexically_relative(assets_).generic_string();
    }

    void bad(const LoadError& e) {
        ++badFiles_;
        log_.write(e.what());
    }

    void checkScene(const fs::path& path) {
        ++files_;
        Runtime rt(checkConfig(assets_));
        try {
            auto file = readSceneFile(path);
            Scene& scene = rt.replaceActiveScene(path.stem().string(), -1);
            // With the lifecycle off, created() and switchedOn() do not run, so a reference that
            // code would fill at start still counts as empty.
            buildScene(*file, scene, {.runLifecycle = false});
        } catch (const LoadError& e) {
            bad(e);
            // buildScene has already destroyed the partial scene, so there is nothing left to
            // list.
            return;
        }
        listEmptyReferences(relative(path), rt);
    }

    // A prefab on its own is checked for errors; what it leaves empty is listed where a scene uses it,
    // after that scene's overrides.
    void checkPrefab(const fs::path& path) {
        ++files_;
        Runtime rt(checkConfig(assets_));
        try {
            (void)instantiatePrefab(rt, relative(path), glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr,
                                    {.runLifecycle = false, .allowMissingScenePaths = true});
        } catch (const LoadError& e) {
            bad(e);
        }
    }

    void listEmptyReferences(const std::string& file, Runtime& rt) {
        rt.visitAll(true, [&](const GameObject& o) {
            for (const auto& c : o.components()) {
                c->typeInfo().forEachField([&](const FieldInfo& f) {
                    if (f.optional) return;
                    const int n = f.emptyReferences(*c);
                    if (n == 0) return;
                    // Counts references, not fields: a list with 3 empty entries adds 3.
                    // Deliberate ones are included here and counted again below, so the difference
                    // is what remains to be reported.
                    emptyReferences_ += n;
                    const std::string field = c->typeInfo().name + "." + f.name;
                    if (deliberate_.covers(file, o.path(), field)) {
                        deliberateReferences_ += n;
                        return;
                    }
                    // A "ref" field holds a single reference, so its message needs no number; a
                    // list says "2 references not set".
                    const bool one = f.kind == "ref";
                    log_.write(file + ": " + o.path() + " " + c->typeInfo().name + "." + f.name + ": " +
                               (one ? std::string("reference not set")
                                    : std::to_string(n) + (n == 1 ? " reference" : " references") + " not set"));
                });
            }
            return true;
        });
    }

    fs::path assets_;
    Log& log_;
    int files_ = 0;
    int badFiles_ = 0;
    int emptyReferences_ = 0;
    int deliberateReferences_ = 0;
    DeliberatelyUnset deliberate_;
};

} // namespace

int checkAssets(const fs::path& assetsDir, Log& log) { return Checker(assetsDir, log).run(); }

} // namespace dig
