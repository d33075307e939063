/*
 * Draws from one shared generator, so reseeding replays the sequence and each draw shifts later
 * ones.
 */
#include "platform/core/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
    // The fixed seed makes runs that skip InitState repeatable.
    static std::mt19937 gen(0x5eed1234u);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus 1; the guard above keeps the range
    // valid.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Closed range: draw on [0, 1] inclusive by scaling a 24-bit integer.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // Floats hold integers exactly up to 2^24, so both 0 and 1 are reachable.
    float t = static_cast<float>(d(Generator())) / static_cast<float>(1u << 24);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
