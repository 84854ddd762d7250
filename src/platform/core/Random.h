#pragma once
#include <cstdint>
#include <random>

namespace dig {

/// The runtime's seeded random numbers: the same seed gives the same game.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    /// Uniform in [0, 1).
    [[nodiscard]] float value() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }
    /// Uniform float in [lo, hi].
    [[nodiscard]] float range(float lo, float hi) { return lo + (hi - lo) * value(); }
    /// Uniform integer in [lo, hi) (lo when the range is empty).
    [[nodiscard]] int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo));
    }

private:
    std::uint64_t next() { return engine_(); }
    std::mt19937_64 engine_;
};

} // namespace dig
