#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Service.h"

namespace dig {

/// A prefab file read once per run.
struct PrefabFile {
    std::string key;  ///< the normalised path relative to the assets folder, e.g. "prefabs/crate.json"
    std::string file; ///< the full path, for messages
    nlohmann::json json;
};

/// Prefab files of the runtime's assets folder, parsed on first use and kept for the run (main thread only).
class PrefabCache : public Service {
public:
    explicit PrefabCache(Runtime& runtime) : Service(runtime) {}

    /// The prefab at `relative` (inside the assets folder: absolute paths, "..", and links leading out are
    /// refused). Problems with the path throw LoadError naming `fromFile` at `pointer`; problems inside the
    /// prefab file name the prefab file.
    [[nodiscard]] const PrefabFile& get(const std::string& relative, const std::string& fromFile,
                                        const std::string& pointer);

private:
    std::map<std::string, std::unique_ptr<PrefabFile>, std::less<>> files_;
};

} // namespace dig
