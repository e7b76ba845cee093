#pragma once
// What a sim run writes once its battles are over: the table and its minutes (to files, or the
// table to standard output), the summaries, the gold tables and the plot.
#include <string>
#include <vector>

#include "app/sim/sim_table.h"

struct SimReport {
    std::string csvFile;  // empty: the table goes to standard output
    std::string minutesFile;
    std::string tablesFile;
    std::string plotFile;
    std::string compareFile;  // the earlier table the compared rows come from
    bool fromSave = false;    // the battles continued a save: no level counts in the summary
    bool stopped = false;     // a stop signal ended the run: no plot of a part
    // One per setting of a sweep; a single empty label without one.
    std::vector<std::string> labels;
    int targetLevel = 2;
};

// Says what went wrong on standard error, as every sim message does; returns the exit code 1.
int SimFailure(const std::string& problem);

// Writes everything asked for; 1 when a file could not be written (each said as it happens).
int WriteSimReport(const SimReport& report, const SimMetadata& metadata,
                   const std::vector<SimRow>& rows, const std::vector<SimRow>& compared);
