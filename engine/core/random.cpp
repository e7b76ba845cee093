/*
 * Draws random numbers from four words of state kept in the current world. InitState fills them
 * from a seed and NextUInt steps them; Value and both Range forms build on NextUInt, so the order
 * of draws decides later results. An empty integer range draws nothing.
 */
#include "engine/core/random.h"

#include "engine/core/assert.h"
#include "engine/core/world.h"

namespace engine {
namespace {
// One world's sequence: a world's seeded battle repeats whatever else the process runs.
struct RandomState {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x1234567u};
};

uint32_t* State() {
    World* w = World::Current();
    GAME_ASSERT(w, "random numbers with no world: the sequence belongs to the current world");
    return w->State<RandomState>().s;
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t a = SplitMix(seed);
    uint64_t b = SplitMix(seed);
    uint32_t* s = State();
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    // The forced low bit keeps the state from being all zero, which NextUInt could never leave.
    s[3] = static_cast<uint32_t>(b >> 32) | 1u;
}

uint32_t Random::NextUInt() {
    uint32_t* s = State();
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because max - min can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Keeps the high half of draw times span: for Range(0, 10) a draw of 0x80000000 gives 5, and
    // max is never reached.
    return static_cast<int>(min + static_cast<int64_t>((NextUInt() * span) >> 32));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
