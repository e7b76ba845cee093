#pragma once
// The game's one source of randomness. Seeded, and the same sequence on every platform
// (xoshiro128** with our own range mapping), so a seeded headless battle repeats exactly. Each
// world has its own sequence (the current world's is drawn from; drawing with no world is a
// wiring mistake and stops with a message), so two battles in one process do not disturb each
// other.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Integers: min included, max excluded; Range(5, 5) returns 5.
    static int Range(int min, int max);
    // Floats: both ends included.
    static float Range(float min, float max);
    // In [0, 1], both ends included.
    static float Value();
    static uint32_t NextUInt();
};

// A stateless integer mix: the same input always gives the same well-spread output (shake
// directions, stone patterns), without touching the game's random sequence.
constexpr uint32_t HashUInt32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

}  // namespace engine
