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

// How a launch differs from a plain one: where its standard error goes, and variables that
// replace those of the benchmark's environment with the same prefix (NAME=VALUE; every
// variable starting with `replacedPrefix` is left out of what the game inherits).
struct LaunchSetup {
    std::string stderrPath = "/dev/null";
    std::vector<std::string> environment;
    std::string replacedPrefix;
};

// args[0] is the game's path.
GameProcess RunGameProcess(const std::vector<std::string>& args, const LaunchSetup& setup = {});

double Percentile(std::vector<double> v, double p);

// The game binary a benchmark launches: `--game=PATH` if given (taken out of argv, so the
// benchmark library does not see it), else `fallback`.
std::string TakeGameFlag(int& argc, char** argv, const std::string& fallback);

}  // namespace bench
