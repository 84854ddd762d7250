/*
 * Reads the list of references that may stay empty and answers whether an entry covers a given
 * one. Reading is strict and throws at the first mistake, so a returned list holds only complete
 * entries. Each lookup matches file and object as patterns and the field exactly, and marks the
 * entries that hit. The report of unused entries therefore means something only after all lookups
 * have been made.
 */
#include "platform/data/DeliberatelyUnset.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/data/SceneLoader.h"

namespace dig {

namespace {
std::string text(const nlohmann::json& entry, const char* key, const std::string& file, const std::string& at,
                 bool required) {
    // A missing optional key becomes "*", which matches everything, but a key that is present must
    // hold a non-empty string even when it is optional.
    const auto it = entry.find(key);
    if (it == entry.end()) {
        if (required) throw LoadError(file, at, std::string("a string \"") + key + "\"");
        return "*";
    }
    if (!it->is_string() || it->get<std::string>().empty())
        throw LoadError(file, at + "/" + key, "a string that is not empty");
    return it->get<std::string>();
}
} // namespace

DeliberatelyUnset DeliberatelyUnset::read(const std::filesystem::path& path) {
    DeliberatelyUnset list;
    std::ifstream in(path);
    if (!in) return list;
    const std::string file = path.generic_string();
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The false turns parse exceptions off: broken JSON comes back as a discarded value and is
    // reported as a LoadError like every other mistake here.
    const nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw LoadError(file, "", "a JSON object");
    for (const auto& [key, value] : doc.items())
        if (key != "deliberate") throw LoadError(file, "/" + key, "only the key \"deliberate\"");
    const auto all = doc.find("deliberate");
    if (all == doc.end() || !all->is_array()) throw LoadError(file, "/deliberate", "a list of entries");
    for (size_t i = 0; i < all->size(); ++i) {
        const nlohmann::json& e = (*all)[i];
        const std::string at = "/deliberate/" + std::to_string(i);
        if (!e.is_object()) throw LoadError(file, at, "an object");
        for (const auto& [key, value] : e.items())
            if (key != "files" && key != "object" && key != "fields" && key != "why")
                throw LoadError(file, at + "/" + key, "one of files, object, fields, why");
        // The values follow the member order of Entry: files, object, why, then the still empty
        // fields, which the loop below fills.
        Entry entry{text(e, "files", file, at, true),
                    text(e, "object", file, at, false),
                    text(e, "why", file, at, true),
                    {}};
        const auto fields = e.find("fields");
        if (fields == e.end() || !fields->is_array() || fields->empty())
            throw LoadError(file, at + "/fields", "a list of \"Type.field\" names");
        for (size_t f = 0; f < fields->size(); ++f) {
            const nlohmann::json& name = (*fields)[f];
            if (!name.is_string() || name.get<std::string>().find('.') == std::string::npos)
                throw LoadError(file, at + "/fields/" + std::to_string(f), "a \"Type.field\" name");
            entry.fields.push_back(name.get<std::string>());
        }
        list.entries_.push_back(std::move(entry));
    }
    return list;
}

bool DeliberatelyUnset::matches(std::string_view pattern, std::string_view text) {
    // Greedy wildcard match with one back-track point, enough for '*' alone.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    // On a mismatch the last '*' takes one more character and matching resumes behind it. With
    // "a*c" and "abcc", '*' first takes nothing, then "b", then "bc", and the last 'c' matches the
    // end of the text.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over once the text has ended stand for an empty run, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool DeliberatelyUnset::covers(std::string_view file, std::string_view objectPath, std::string_view field) {
    bool covered = false;
    // The loop goes on after a hit so that every covering entry is marked; stopping at the first
    // would make an overlapping entry look unused.
    for (Entry& e : entries_) {
        if (!matches(e.files, file) || !matches(e.object, objectPath)) continue;
        if (std::find(e.fields.begin(), e.fields.end(), field) == e.fields.end()) continue;
        e.used = true;
        covered = true;
    }
    return covered;
}

std::vector<std::string> DeliberatelyUnset::unused() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].used) out.push_back("entry " + std::to_string(i) + ": " + entries_[i].why);
    return out;
}

} // namespace dig
