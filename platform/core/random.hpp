#pragma once
// The one random source of the game, seeded from the command line so that a
// recorded session replays exactly.

#include <cstdint>
#include <random>

namespace boo {

class Random {
public:
    explicit Random(std::uint64_t seed = 12345) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Integer in [lo, hi); returns lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
    }
    /// Float in [lo, hi], both ends included.
    float range(float lo, float hi) {
        if (hi <= lo) return lo;
        std::uint32_t r = static_cast<std::uint32_t>(gen_() >> 40);  // 24 bits
        return lo + (hi - lo) * (static_cast<float>(r) / static_cast<float>((1u << 24) - 1));
    }
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

}  // namespace boo
