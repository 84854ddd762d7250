/*
 * Collects lines by walking the raw JSON of scene and prefab files, without building any scene.
 * The files are listed and sorted first, then each object tree is visited from parent to children,
 * and all finds go into one map. The map's keys provide both the order by text and the removal of
 * duplicates. Texts go through the same VoiceClips::spokenText that Speech uses before its clip
 * lookup, so both sides work with the same form.
 */
#include "flow/VoiceLines.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/audio/VoiceClips.h"

namespace dig {

namespace {

using Json = nlohmann::json;
using Found = std::map<std::string, std::string>; // spoken text -> first file that says it

// A missing key and a value that is not a string both give an empty string, so callers have one
// case to check.
std::string stringAt(const Json& component, const char* key) {
    const auto it = component.find(key);
    return it != component.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void add(Found& found, const std::string& text, const std::string& source) {
    const std::string spoken = VoiceClips::spokenText(text);
    // emplace leaves an existing entry alone, so a text found again keeps its first source.
    if (!spoken.empty()) found.emplace(spoken, source);
}

void visitObject(const Json& object, const std::string& source, Found& found);

void visitObjects(const Json& list, const std::string& source, Found& found) {
    if (!list.is_array()) return;
    for (const Json& o : list)
        visitObject(o, source, found);
}

void visitObject(const Json& object, const std::string& source, Found& found) {
    if (!object.is_object()) return;
    // The Text can stand before or after the SpokenLine in the list, so its text is held until all
    // components have been read.
    std::string ownText;
    bool readsOwnText = false;
    if (const auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
        for (const Json& c : *comps) {
            if (!c.is_object()) continue;
            const std::string type = stringAt(c, "type");
            if (type == "MissionUI") {
                if (const auto m = c.find("missions"); m != c.end() && m->is_array())
                    for (const Json& t : *m)
                        if (t.is_string()) add(found, t.get<std::string>(), source);
            } else if (type == "SpokenLine") {
                const std::string line = stringAt(c, "line");
                if (line.empty())
                    readsOwnText = true;
                else
                    add(found, line, source);
            } else if (type == "SpokenName") {
                add(found, stringAt(c, "spokenName"), source);
            } else if (type == "Text") {
                ownText = stringAt(c, "text");
            }
        }
    }
    // A Text alone is not collected; it counts only beside a SpokenLine whose own line is empty.
    if (readsOwnText) add(found, ownText, source);
    // Children are visited even when the object has no component list of its own.
    if (const auto children = object.find("children"); children != object.end())
        visitObjects(*children, source, found);
}

void visitFile(const std::filesystem::path& file, const std::string& source, Found& found) {
    std::ifstream in(file);
    // The last argument turns off exceptions, so broken JSON comes back as a discarded value. A
    // file that could not be opened reads as empty input and ends the same way.
    const Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return;
    // Two layouts are accepted: a list of objects under "objects" and a single object tree under
    // "root".
    if (const auto objects = doc.find("objects"); objects != doc.end()) visitObjects(*objects, source, found);
    if (const auto root = doc.find("root"); root != doc.end()) visitObject(*root, source, found);
}

} // namespace

std::vector<VoiceLine> collectVoiceLines(const std::filesystem::path& assets) {
    Found found;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const char* folder : {"scenes", "prefabs"}) {
        const auto root = assets / folder;
        if (!std::filesystem::is_directory(root, ec)) continue;
        // The error code form ends the walk of this folder when stepping through it fails, and the
        // files found so far are kept.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Test scenes never ship.
            if (it->is_directory() && folder == std::string("scenes") && it->path().filename() == "test") {
                // Skipping the entry alone would still let the iterator descend into it. This
                // applies to a folder named "test" at any depth below "scenes", while one below
                // "prefabs" is searched as usual.
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end()); // the first file to say a line names it, whatever the disk order
    for (const auto& f : files)
        visitFile(f, f.lexically_relative(assets).generic_string(), found);
    std::vector<VoiceLine> out;
    out.reserve(found.size());
    for (auto& [text, source] : found)
        out.push_back({text, source});
    return out;
}

} // namespace dig
