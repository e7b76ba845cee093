#pragma once
// What sim says about its battles: the summary line of a run or sweep step (stuck battles apart,
// censored medians), the pace of purchases per level, the paired differences against another
// run, and the gold's sources and sinks with the prices in seconds of income.
#include <string>
#include <vector>

#include "app/sim/sim_table.h"

// `label`: the sweep step the rows belong to (empty outside a sweep); `fromSave` adds the gold,
// kills and turret level a what-if asks about.
std::string Summary(const std::vector<SimRow>& rows, int targetLevel, const std::string& label,
                    bool fromSave);
std::string PurchasePace(const std::vector<SimRow>& rows, const std::string& label);
std::vector<const SimRow*> WithSetting(const std::vector<SimRow>& rows, const std::string& label);
// `what` begins the line, as "this run minus other.csv".
std::string Paired(const std::vector<const SimRow*>& these, const std::vector<SimRow>& others,
                   const std::string& otherLabel, const std::string& what);
// One pair of tables per sweep step (one without a sweep).
std::string Tables(const std::vector<SimRow>& rows, const std::vector<std::string>& labels);
