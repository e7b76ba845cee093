#include "app/sim/sim_summary.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "app/sim/sim_plot.h"

// One summary line per setting; stuck battles are counted apart, never as fast ones.
std::string Summary(const std::vector<SimRow>& rows, int targetLevel, const std::string& label,
                    bool fromSave) {
    std::vector<std::optional<double>> minutes;
    std::vector<double> goldRate;
    std::vector<double> gold;
    std::vector<double> kills;
    std::vector<double> highest;
    size_t stuck = 0;
    size_t count = 0;
    for (const SimRow& row : rows) {
        if (row.setting != label) continue;
        ++count;
        if (row.stuck) {
            ++stuck;
            continue;
        }
        minutes.push_back(row.minutesToTarget);
        goldRate.push_back(row.goldPerMinute);
        gold.push_back(row.goldEarned);
        kills.push_back(static_cast<double>(row.kills));
        if (row.highestTurretLevel) highest.push_back(*row.highestTurretLevel);
    }
    std::ostringstream out;
    if (!label.empty()) out << label << ": ";
    out << count << " battles";
    if (stuck > 0) out << " (" << stuck << " stuck, left out below)";
    out << ": ";
    if (fromSave) {
        out << "gold earned " << MedianWithBand(gold, 0) << ", kills " << MedianWithBand(kills, 0)
            << ", highest turret level " << MedianWithBand(highest, 0) << ", ";
    }
    out << "battle minutes to level " << targetLevel << " " << CensoredMedian(minutes, 2)
        << "; gold per battle minute " << MedianWithBand(goldRate, 0);
    return out.str();
}

// Per level the battles played at least ten whole minutes of: the median over the battles of the
// mean minutes between purchases in each 10-minute window of that level, and the slowest window.
// A window without a purchase counts as slower than any with one.
std::string PurchasePace(const std::vector<SimRow>& rows, const std::string& label) {
    std::map<int, std::vector<std::vector<std::optional<double>>>> byLevel;
    for (const SimRow& row : rows) {
        if (row.setting != label || row.stuck) continue;
        std::map<int, int> first;
        for (const SimMinute& m : row.minutes) first.try_emplace(m.level, m.minute);
        for (const auto& [level, minute] : first) {
            // The minute the level began in still holds the level before's purchases.
            const int from = minute == 0 ? 0 : minute + 1;
            std::vector<std::optional<double>> gaps = MinutesBetweenPurchases(row, from);
            size_t inLevel = 0;
            while (inLevel < gaps.size() &&
                   row.minutes[static_cast<size_t>(from) + inLevel * 10 + 9].level == level) {
                ++inLevel;
            }
            gaps.resize(inLevel);
            if (!gaps.empty()) byLevel[level].push_back(std::move(gaps));
        }
    }
    std::ostringstream out;
    for (const auto& [level, perRow] : byLevel) {
        size_t windows = 0;
        for (const auto& r : perRow) windows = std::max(windows, r.size());
        std::optional<double> slowest = 0.0;
        size_t slowestAt = 0;
        for (size_t w = 0; w < windows; ++w) {
            std::vector<std::optional<double>> values;
            for (const auto& r : perRow) {
                if (w < r.size()) values.push_back(r[w]);
            }
            const auto median = CensoredPercentile(values, 50);
            if (slowest && (!median || *median > *slowest)) {
                slowest = median;
                slowestAt = w;
            }
        }
        out << (out.tellp() > 0 ? "\n" : "") << (label.empty() ? "" : label + ": ") << "level "
            << level << ": minutes between purchases in its " << windows
            << " 10-minute windows (median over battles): slowest "
            << (slowest ? Fixed(*slowest, 2) : std::string("none bought in most battles"))
            << " in minutes " << slowestAt * 10 << "-" << slowestAt * 10 + 10 << " of the level";
    }
    return out.str();
}

// Per seed, this row against the other's of the same seed: minutes to the level where both got
// there and were not stuck, and gold per minute.
std::string Paired(const std::vector<const SimRow*>& these, const std::vector<SimRow>& others,
                   const std::string& otherLabel, const std::string& what) {
    std::map<unsigned long long, const SimRow*> bySeed;
    for (const SimRow& o : others) {
        if (o.setting == otherLabel && !o.stuck) bySeed[o.seed] = &o;
    }
    std::vector<double> minutes;
    std::vector<double> gold;
    for (const SimRow* row : these) {
        const auto other = bySeed.find(row->seed);
        if (row->stuck || other == bySeed.end()) continue;
        if (row->minutesToTarget && other->second->minutesToTarget) {
            minutes.push_back(*row->minutesToTarget - *other->second->minutesToTarget);
        }
        gold.push_back(row->goldPerMinute - other->second->goldPerMinute);
    }
    return what + ": minutes to the level " + DescribeDifference(PairedDifferences(minutes), 2) +
           "; gold per minute " + DescribeDifference(PairedDifferences(gold), 0);
}

std::vector<const SimRow*> WithSetting(const std::vector<SimRow>& rows, const std::string& label) {
    std::vector<const SimRow*> out;
    for (const SimRow& r : rows) {
        if (r.setting == label) out.push_back(&r);
    }
    return out;
}

// Where each currency came from and went, summed over the battles (medians per battle would not
// add up), and what each purchase cost in seconds of income at some minutes of battle.
std::string Tables(const std::vector<SimRow>& rows, const std::vector<std::string>& labels) {
    std::ostringstream out;
    for (const std::string& label : labels) {
        const auto these = WithSetting(rows, label);
        if (these.empty()) continue;
        double kills = 0.0;
        double end = 0.0;
        std::array<double, kPurchaseKinds> spent{};
        for (const SimRow* r : these) {
            kills += r->goldEarned;
            if (!r->minutes.empty()) end += r->minutes.back().gold;
            for (size_t k = 0; k < kPurchaseKinds; ++k) spent[k] += r->spent[k];
        }
        double spentAll = 0.0;
        for (double v : spent) spentAll += v;
        const double n = static_cast<double>(these.size());
        // The balance closes the sum: whatever else came in (the start amount, rewards).
        const double other = end + spentAll - kills;
        out << "Gold, mean per battle" << (label.empty() ? "" : " (" + label + ")")
            << ":\n| source or sink | gold |\n| --- | --- |\n"
            << "| kills | +" << Fixed(kills / n, 0) << " |\n"
            << "| start amount, rewards and the rest | " << (other >= 0 ? "+" : "")
            << Fixed(other / n, 0) << " |\n";
        for (size_t k = 0; k < kPurchaseKinds; ++k) {
            out << "| " << PurchaseKindName(static_cast<PurchaseKind>(k)) << " purchases | -"
                << Fixed(spent[k] / n, 0) << " |\n";
        }
        out << "| left at the end | " << Fixed(end / n, 0) << " |\n\n";
        // Gems and energy are neither earned nor spent in a battle: only their change shows.
        double gems = 0.0;
        double energy = 0.0;
        for (const SimRow* r : these) {
            gems += r->gemsChange;
            energy += r->energyChange;
        }
        out << "Gems and energy, mean change per battle (rewards less spending): gems "
            << (gems >= 0 ? "+" : "") << Fixed(gems / n, 1) << ", energy "
            << (energy >= 0 ? "+" : "") << Fixed(energy / n, 1) << "\n\n";

        out << "Price in seconds of income (median over battles) by battle minute:\n| minute |";
        for (int k = 0; k < kPurchaseKinds; ++k) {
            out << " " << PurchaseKindName(static_cast<PurchaseKind>(k)) << " |";
        }
        out << "\n| --- |" << std::string("") << " --- | --- | --- | --- |\n";
        for (int minute : {0, 2, 5, 10, 20, 40, 60, 90, 120, 150, 180}) {
            std::array<std::vector<double>, kPurchaseKinds> payback;
            for (const SimRow* r : these) {
                if (minute >= static_cast<int>(r->minutes.size())) continue;
                const SimMinute& m = r->minutes[static_cast<size_t>(minute)];
                if (m.income <= 0.0 || m.seconds <= 0.0) continue;
                for (size_t k = 0; k < kPurchaseKinds; ++k) {
                    payback[k].push_back(m.prices[k] / (m.income / m.seconds));
                }
            }
            if (payback[0].empty()) continue;
            out << "| " << minute << " |";
            for (const auto& p : payback) out << " " << Fixed(*Percentile(p, 50), 1) << " |";
            out << "\n";
        }
        out << "\n";
    }
    return out.str();
}
