#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace dig {

class ReadContext;

/// The sensible values of a number with a physical meaning (a radius, a mass, a time). Scene data outside
/// them is refused at load: a wheel of radius 0 or a mass of 1e30 would fill the simulation with NaN.
struct FieldRange {
    double min = 0.0;
    double max = 0.0;

    [[nodiscard]] bool contains(double v) const { return v >= min && v <= max; }
    /// "a number from 0.02 to 10", for the loader's message.
    [[nodiscard]] std::string expected() const;
    /// Fails the read at the current pointer when `v` lies outside.
    void check(double v, ReadContext& c) const;
    /// Fails the read at the first number of `written` (a field as the state dump writes it: a number, or
    /// arrays and objects of them) that lies outside, with that number's pointer.
    void check(const nlohmann::json& written, ReadContext& c) const;
    /// True when every number of `written` lies inside.
    [[nodiscard]] bool containsAll(const nlohmann::json& written) const;
};

} // namespace dig
