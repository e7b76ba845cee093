/*
 * Runs the registered benchmarks with the usual console output, then prints how the times of
 * chosen pairs compare. The reporter notes times by benchmark name as results pass through it, and
 * the pairs are looked up once all runs are over.
 */
#include "bench/common/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace bench {
namespace {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Leaves out aggregates such as mean and median; with repetitions, the last one's time
            // stays.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // Time per iteration in the benchmark's own unit, so both of a pair need the same
                // unit.
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioPair& p : pairs) {
        auto ours = reporter.times.find(p.ours);
        auto peer = reporter.times.find(p.peer);
        // A pair with a side that was filtered out or failed is skipped silently.
        if (ours == reporter.times.end() || peer == reporter.times.end() || peer->second <= 0.0) {
            continue;
        }
        std::printf("ratio %s: %.3fx (%s / %s)\n", p.label.c_str(), ours->second / peer->second,
                    p.ours.c_str(), p.peer.c_str());
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
