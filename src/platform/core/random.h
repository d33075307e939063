#pragma once
// Seedable random numbers: integer ranges are half-open [min, max), float ranges closed [min, max].

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // In [0, 1].
    static float Value();
};

}  // namespace engine
