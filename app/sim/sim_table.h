#pragma once
// The balance lab's table: one row per battle run, written and read as CSV, and the percentiles
// its summary and plots quote.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct SimRow {
    unsigned long long seed = 0;
    std::string levelType;
    std::string assets;
    std::optional<double> minutesToNextLevel;  // none: the run ended first
    double goldPerMinute = 0.0;
    double goldEarned = 0.0;
    long kills = 0;
    int highestTurretLevel = -1;
    long turretsBought = 0;
    long merges = 0;
    long slotsBought = 0;
    long upgradesBought = 0;
    std::string startUpgrades;         // "damage=1 health=2", or "none"
    std::vector<double> goldByMinute;  // gold earned in each whole minute of the run
};

// The row of a run from its lab report; false with `error` set when the report is not one.
bool RowFromReport(const nlohmann::json& report, SimRow& row, std::string& error);

std::string CsvHeader();
std::string CsvLine(const SimRow& row);
struct CsvReadResult {
    std::vector<SimRow> rows;
    std::string error;  // "FILE:LINE: what"
};
CsvReadResult ReadCsv(const std::string& path);

// The p-th percentile (0..100) with linear steps between ranks; none for no values.
std::optional<double> Percentile(std::vector<double> values, double p);
// "9.6 (10th 8.2, 90th 11.4)", or "none".
std::string MedianWithBand(const std::vector<double>& values, int decimals);
