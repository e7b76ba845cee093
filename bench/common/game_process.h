#pragma once
// Runs the game binary as a player's launch would (its own process, output discarded) and reads
// the kernel's accounting of it: wall time from spawn to reap, the CPU time it used and its peak
// memory.
#include <string>
#include <vector>

namespace bench {

struct GameProcess {
    double wallMs = 0.0;
    double cpuMs = 0.0;  // user + system
    double peakMb = 0.0;
    bool ok = false;  // started and exited with code 0
};

// args[0] is the game's path.
GameProcess RunGameProcess(const std::vector<std::string>& args);

double Percentile(std::vector<double> v, double p);

}  // namespace bench
