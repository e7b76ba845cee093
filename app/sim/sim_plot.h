#pragma once
// The balance lab's picture, drawn with the game's offscreen painter: per run, a histogram of the
// minutes to the next level and the gold per minute over time (median with the 10-90 % band).
// Two runs are drawn side by side.
#include <string>
#include <vector>

#include "app/sim/sim_table.h"

struct SimPlotRun {
    std::string title;
    std::vector<SimRow> rows;
};

// Empty on success, else the reason.
std::string DrawSimPlot(const std::vector<SimPlotRun>& runs, const std::string& path);
