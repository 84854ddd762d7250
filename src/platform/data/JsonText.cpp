#include "platform/data/JsonText.h"

#include <vector>

#include "platform/data/QuotedText.h"
#include "platform/data/SceneLoader.h"

namespace dig {

std::string escapePointerSegment(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char ch : key) {
        if (ch == '~') out += "~0";
        else if (ch == '/') out += "~1";
        else out += ch;
    }
    return out;
}

namespace {

using json = nlohmann::json;

// Builds the document the way nlohmann's own parser does, but refuses repeated keys (the library would keep
// the last one silently) and limits the depth, so nothing later recurses over hostile nesting.
class StrictBuilder {
public:
    explicit StrictBuilder(json& root) : root_(root) {}

    bool null() { return place(nullptr) != nullptr; }
    bool boolean(bool v) { return place(v) != nullptr; }
    bool number_integer(json::number_integer_t v) { return place(v) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) { return place(v) != nullptr; }
    bool number_float(json::number_float_t v, const std::string&) { return place(v) != nullptr; }
    bool string(std::string& v) { return place(std::move(v)) != nullptr; }
    bool binary(json::binary_t&) {
        problem_ = "text JSON";
        return false;
    }
    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& k) {
        auto& object = levels_.back().value->get_ref<json::object_t&>();
        auto [it, inserted] = object.emplace(std::move(k), nullptr);
        levels_.back().key = &it->first;
        if (!inserted) {
            problem_ = "each key once in an object (" + quoteText(it->first) + " repeats)";
            return false;
        }
        slot_ = &it->second;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; keep line, column and reason.
        std::string what = e.what();
        if (const size_t cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
        problem_ = "valid JSON (" + what + ")";
        return false;
    }

    [[nodiscard]] const std::string& problem() const { return problem_; }

    /// Pointer to where the parser stopped: the keys and indices of every open container.
    [[nodiscard]] std::string pointer() const {
        std::string p;
        for (const Level& l : levels_) {
            if (l.value->is_array()) {
                if (&l != &levels_.back() && !l.value->empty()) p += "/" + std::to_string(l.value->size() - 1);
            } else if (l.key) {
                p += "/" + escapePointerSegment(*l.key);
            }
        }
        return p;
    }

private:
    struct Level {
        json* value;
        const std::string* key = nullptr;
    };

    // A finished value of an object member takes its key out of the pointer.
    bool close() {
        levels_.pop_back();
        if (!levels_.empty()) levels_.back().key = nullptr;
        return true;
    }

    template <class V> json* place(V&& v) {
        if (levels_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        json& top = *levels_.back().value;
        if (top.is_array()) {
            auto& array = top.get_ref<json::array_t&>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        *slot_ = json(std::forward<V>(v));
        if (!slot_->is_structured()) levels_.back().key = nullptr;
        return slot_;
    }

    bool open(json::value_t type) {
        if (levels_.size() >= maxJsonDepth) {
            problem_ = "at most " + std::to_string(maxJsonDepth) + " levels of nesting";
            return false;
        }
        levels_.push_back({place(type)});
        return true;
    }

    json& root_;
    std::vector<Level> levels_;
    json* slot_ = nullptr;
    std::string problem_;
};

} // namespace

json parseJsonText(std::string_view text, const std::string& file) {
    json root;
    StrictBuilder builder(root);
    if (!json::sax_parse(text, &builder)) throw LoadError(file, builder.pointer(), builder.problem());
    return root;
}

} // namespace dig
