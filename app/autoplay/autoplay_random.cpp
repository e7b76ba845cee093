/*
 * Steps a 64-bit state, mixes it into a number and maps that onto a whole or decimal range.
 */
#include "app/autoplay/autoplay_random.h"

uint64_t AutoplayRandom::Next() {
    uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int AutoplayRandom::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, so that max - min cannot overflow an int.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return min + static_cast<int>(Next() % span);
}

float AutoplayRandom::Range(float min, float max) {
    // The top 24 bits fit a float exactly and reach both 0 and 1.
    const float unit = static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1);
    return min + (max - min) * unit;
}
