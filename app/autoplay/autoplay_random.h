#pragma once
// AutoplayRandom: the automatic player's own random numbers (splitmix64), seeded from the run's
// seed, so that its choices never draw from the game's random sequence and a seeded run repeats.
#include <cstdint>

class AutoplayRandom {
public:
    explicit AutoplayRandom(uint64_t seed) : _state(seed ^ 0x9e3779b97f4a7c15ull) {}

    uint64_t Next();
    // Min included, max excluded; min when the range is empty.
    int Range(int min, int max);
    // Both ends included.
    float Range(float min, float max);

private:
    uint64_t _state;
};
