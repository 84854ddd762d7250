/*
 * Converts the loosely typed argument of a by-name call to the type a parameter needs. Each
 * converter tries the exact type first and then the few others it accepts; on failure it returns
 * false and leaves the output as it was.
 */
#include "platform/data/Value.h"

#include "platform/core/Component.h" // defines Component before GameObject.h needs it

#include <cmath>
#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/data/QuotedText.h"

namespace dig {

bool toInt(const Value& v, int& out) {
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    // Rounds to nearest with halves away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain
    // cast would give 2 and -2.
    if (auto* f = std::get_if<float>(&v)) return out = static_cast<int>(std::lround(*f)), true;
    if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
    return false;
}

bool toFloat(const Value& v, float& out) {
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
    return false;
}

bool toBool(const Value& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    // Only 0 and 1 count as flags; an integer 2 is refused rather than taken as true.
    if (auto* i = std::get_if<int>(&v); i && (*i == 0 || *i == 1)) return out = *i == 1, true;
    return false;
}

bool toString(const Value& v, std::string& out) {
    if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
    return false;
}

bool toObject(const Value& v, GameObject*& out) {
    if (auto* r = std::get_if<Ref<GameObject>>(&v)) return out = r->get(), true;
    // No argument at all is accepted as a null object, so true does not promise a non-null result.
    if (std::holds_alternative<std::monostate>(v)) return out = nullptr, true;
    return false;
}

std::string describe(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // Gives the shortest text that reads back as the same float: "0.1", not the "0.100000" of
        // std::to_string.
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return quoteText(s); }
        std::string operator()(const Ref<GameObject>& r) const { return r ? r->path() : "empty object"; }
    };
    return std::visit(Visitor{}, v);
}

} // namespace dig
