#pragma once
// The balance lab's tables, written and read as tidy CSV: one row per battle run (one header,
// numbers as numbers, empty for a missing value) and, in a long file of its own, one row per
// battle and minute of battle time. Both start with the run's metadata as `# key: value` comment
// lines (build, tuning hash, clock, command line), which a reader skips with comment='#'. Also
// the statistics the summaries quote: percentiles, medians with censored battles, and paired
// differences with their confidence intervals.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/lab_probe.h"
#include "persistence/upgrade_data.h"

struct SimMinute {
    int minute = 0;       // of battle time, from 0
    double seconds = 60;  // its length: less than 60 for the last one
    int level = 0;
    double gold = 0.0;    // balance at its end
    double income = 0.0;  // gold earned from kills in it
    double spent = 0.0;
    std::array<double, kPurchaseKinds> prices{};
    std::array<long, kPurchaseKinds> bought{};
    int manned = 0;
    int unlocked = 0;
    int bestTurret = 0;  // as the game shows it; 0 for none
    long spawned = 0;
    long killed = 0;
    long escaped = 0;
};

struct SimRow {
    unsigned long long seed = 0;
    std::string policy = "default";
    std::string levelType;
    std::string assets;
    std::string setting;  // "key=value" of a sweep step; empty outside a sweep
    int targetLevel = 2;
    std::optional<double> minutesToTarget;  // battle minutes; none: the run ended first
    bool stuck = false;
    double stuckMinutes = 0.0;  // the longest stretch of taps that changed nothing
    double battleMinutes = 0.0;
    double goldPerMinute = 0.0;
    double goldEarned = 0.0;
    long kills = 0;
    std::optional<int> highestTurretLevel;  // as the game shows it; none in runner battles
    std::array<long, kPurchaseKinds> bought{};
    std::array<double, kPurchaseKinds> spent{};
    long merges = 0;
    double gemsChange = 0.0;  // the run's change of the gem and energy balances
    double energyChange = 0.0;
    std::array<int, kUpgradeTypeCount> startUpgrades{};
    std::vector<SimMinute> minutes;  // in the long file, not the row
};

// The row of a run from its lab report; false with `error` set when the report is not one.
// `stuckAfter`: seconds of futile taps that mark the battle stuck.
bool RowFromReport(const nlohmann::json& report, int targetLevel, double stuckAfter, SimRow& row,
                   std::string& error);

using SimMetadata = std::vector<std::pair<std::string, std::string>>;
std::string MetadataText(const SimMetadata& metadata);
std::string CsvHeader();
std::string CsvLine(const SimRow& row);
std::string MinutesHeader();
std::string MinutesLines(const SimRow& row);

struct CsvReadResult {
    std::vector<SimRow> rows;
    std::map<std::string, std::string> metadata;
    std::string error;  // "FILE:LINE: what"
};
CsvReadResult ReadCsv(const std::string& path);
// Adds the minutes of a long file to the rows of the same seeds and settings.
std::string ReadMinutes(const std::string& path, std::vector<SimRow>& rows);

// `value` with `decimals` digits after the point.
std::string Fixed(double value, int decimals);
// The p-th percentile (0..100) with linear steps between ranks; none for no values.
std::optional<double> Percentile(std::vector<double> values, double p);
// "9.6 (10th 8.2, 90th 11.4)", or "none".
std::string MedianWithBand(const std::vector<double>& values, int decimals);
// Battles that did not finish count as longer than any that did (censored values): a percentile
// is given only where it falls on a finished battle, so the median needs more than half of them.
// "10.08 (10th 9.90, 90th not reached) in 6 of 10 (4 did not finish)".
std::string CensoredMedian(const std::vector<std::optional<double>>& values, int decimals);
std::optional<double> CensoredPercentile(const std::vector<std::optional<double>>& values,
                                         double p);

// The mean of paired differences with its 95 % confidence interval (Student's t).
struct PairedDifference {
    size_t pairs = 0;
    double mean = 0.0;
    double low = 0.0;
    double high = 0.0;
};
std::optional<PairedDifference> PairedDifferences(const std::vector<double>& differences);
// "+0.42 (95 % CI +0.10 to +0.74, 20 pairs)", or "no pairs".
std::string DescribeDifference(const std::optional<PairedDifference>& d, int decimals);
