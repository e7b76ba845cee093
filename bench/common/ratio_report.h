#pragma once
// Runs the registered benchmarks and then prints one line per pair: our time over the peer's,
// so a side-by-side run reads as a ratio ("tween update vs tweeny: 0.31x").
#include <string>
#include <vector>

namespace bench {

struct RatioPair {
    std::string label;
    std::string ours;  // benchmark names as registered
    std::string peer;
};

int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs);

}  // namespace bench
