#pragma once
// The balance lab's picture, drawn with the game's offscreen painter. Runs are drawn over each
// other on one set of axes, in colours of their own, all on battle time: the histogram of the
// battle minutes to the target level, the gold earned per minute of battle (median line, 10-90 %
// band of the first run, the battles counted under the points where their number changes; a
// point resting on fewer than half the battles is drawn hollow), and the mean minutes between
// purchases in each 10-minute window (median over battles) against the 2-minute line.
#include <string>
#include <vector>

#include "app/sim/sim_table.h"

struct SimPlotRun {
    std::string title;
    std::vector<SimRow> rows;
};

// Empty on success, else the reason.
std::string DrawSimPlot(const std::vector<SimPlotRun>& runs, int targetLevel,
                        const std::string& path);

// Per 10-minute window of battle time from `fromMinute`: the mean minutes between purchases of
// the row (the window's minutes over its purchases; none for a window without one) for every
// whole window the battle played.
std::vector<std::optional<double>> MinutesBetweenPurchases(const SimRow& row, int fromMinute,
                                                           int window = 10);
