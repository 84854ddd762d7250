/*
 * Holds a number, or every number nested in a JSON value, against a minimum and a maximum, either
 * failing the read or just answering yes or no.
 */
#include "platform/data/FieldRange.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/data/TypeInfo.h"

namespace dig {

std::string FieldRange::expected() const {
    return fmt::format("a number from {} to {}", min, max);
}

void FieldRange::check(double v, ReadContext& c) const {
    // NaN fails too, since both comparisons in contains are false for it.
    if (!contains(v)) c.fail(expected());
}

void FieldRange::check(const nlohmann::json& written, ReadContext& c) const {
    if (written.is_number()) {
        check(written.get<double>(), c);
    } else if (written.is_array()) {
        for (size_t i = 0; i < written.size(); ++i) {
            // The index is pushed before descending so the failure names the exact number: [1, 99]
            // with a range of 0 to 10 fails at step 1.
            c.push(std::to_string(i));
            check(written[i], c);
            c.pop();
        }
    } else if (written.is_object()) {
        for (auto it = written.begin(); it != written.end(); ++it) {
            c.push(it.key());
            check(*it, c);
            c.pop();
        }
    }
}

bool FieldRange::containsAll(const nlohmann::json& written) const {
    if (written.is_number()) return contains(written.get<double>());
    if (written.is_array() || written.is_object()) {
        for (const auto& x : written)
            if (!containsAll(x)) return false;
    }
    // Strings, booleans, null and empty containers hold no number and so count as inside.
    return true;
}

} // namespace dig
