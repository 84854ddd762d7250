#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dig {

/// The references an assets folder leaves empty on purpose, read from its "deliberately-unset.json":
/// `{"deliberate": [{"files": "scenes/test/*.json", "object": "GameManager", "fields":
/// ["GameManager.pnPause"], "why": "..."}]}`. `files` and `object` are patterns in which `*` stands for any
/// run of characters (`object` defaults to "*"); every entry says why. A missing file lists nothing.
class DeliberatelyUnset {
public:
    /// Reads the list; throws LoadError naming the file and the JSON pointer when it is malformed.
    static DeliberatelyUnset read(const std::filesystem::path& file);

    /// True when an entry covers `field` ("Type.field") of the object at `objectPath` in `file` (relative to
    /// the assets folder); the entry counts as used.
    bool covers(std::string_view file, std::string_view objectPath, std::string_view field);
    /// Entries that covered nothing so far, as "entry <index>: <why>".
    [[nodiscard]] std::vector<std::string> unused() const;

    /// `*` matches any run of characters, everything else itself.
    [[nodiscard]] static bool matches(std::string_view pattern, std::string_view text);

private:
    struct Entry {
        std::string files, object, why;
        std::vector<std::string> fields;
        bool used = false;
    };
    std::vector<Entry> entries_;
};

} // namespace dig
