/*
 * Carries battle results from a JSON report into a row, from a row to a line of CSV and back
 * again. The column list, the writer and the reader share one fixed order, and the reader refuses
 * a table whose header differs from what the writer produces. Reading gives either all rows or an
 * error with none. Numbers are rounded when written, so a row read back can differ slightly from
 * the one in memory.
 */
#include "app/sim/sim_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::string Fixed(double value, int decimals) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << value;
    return out.str();
}

// Text is quoted only when it holds a comma, a quote or a line break, and inner quotes are
// doubled, which SplitCsv undoes.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Fields of one CSV line; false for an unclosed quote.
bool SplitCsv(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, two quotes in a row stand for one, so the second is skipped; a single
            // one closes the quoted part. The line "a,b",c therefore gives the two fields a,b and
            // c.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here, so even an empty line yields one
    // empty field.
    fields.push_back(std::move(field));
    return !quoted;
}

// The whole text must be the number: "12x" fails because parsing stops before the end, and a
// leading space, an empty text or a value too large for T fails as well.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    // from_chars accepts "inf" and "nan" for floating types, which would spoil sorting and
    // averages later.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
    return true;
}

// This order is a contract: CsvLine writes its values in it and ReadCsv picks fields by index,
// with 12 for start_upgrades and 13 for gold_by_minute. A new or moved column means changing all
// three.
const char* const kColumns[] = {"seed",
                                "level_type",
                                "assets",
                                "minutes_to_next_level",
                                "gold_per_minute",
                                "gold_earned",
                                "kills",
                                "highest_turret_level",
                                "turrets_bought",
                                "merges",
                                "slots_bought",
                                "upgrades_bought",
                                "start_upgrades",
                                "gold_by_minute"};
constexpr size_t kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);

}  // namespace

// Fills just the measured fields; seed, level type, assets and start upgrades stay as the caller
// set them. After a failure the row may be partly filled.
bool RowFromReport(const nlohmann::json& report, SimRow& row, std::string& error) {
    try {
        // The key must exist, but a value that is not a number, such as null, leaves the minutes
        // empty. Seconds become minutes: 90 gives 1.5.
        const nlohmann::json& won = report.at("levelWonAt");
        if (won.is_number()) row.minutesToNextLevel = won.get<double>() / 60.0;
        // A missing key and a value of the wrong type both throw, and the catch below turns either
        // into the error text.
        row.goldPerMinute = report.at("goldPerMinute").get<double>();
        row.goldEarned = report.at("goldEarned").get<double>();
        row.kills = report.at("kills").get<long>();
        row.highestTurretLevel = report.at("highestTurretLevel").get<int>();
        row.turretsBought = report.at("turretsBought").get<long>();
        row.merges = report.at("merges").get<long>();
        row.slotsBought = report.at("slotsBought").get<long>();
        row.upgradesBought = report.at("upgradesBought").get<long>();
        row.goldByMinute = report.at("goldByMinute").get<std::vector<double>>();
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the run's report is incomplete: ") + e.what();
        return false;
    }
    return true;
}

std::string CsvHeader() {
    std::string line;
    for (size_t i = 0; i < kColumnCount; ++i) line += (i ? "," : "") + std::string(kColumns[i]);
    return line + "\n";
}

std::string CsvLine(const SimRow& row) {
    std::string perMinute;
    // The minutes are joined by spaces rather than commas, so the list stays one CSV field without
    // quotes.
    for (double gold : row.goldByMinute)
        perMinute += (perMinute.empty() ? "" : " ") + Fixed(gold, 1);
    std::ostringstream out;
    out << row.seed << "," << CsvField(row.levelType) << "," << CsvField(row.assets) << ","
        << (row.minutesToNextLevel ? Fixed(*row.minutesToNextLevel, 3) : "none") << ","
        << Fixed(row.goldPerMinute, 2) << "," << Fixed(row.goldEarned, 1) << "," << row.kills << ","
        << row.highestTurretLevel << "," << row.turretsBought << "," << row.merges << ","
        << row.slotsBought << "," << row.upgradesBought << "," << CsvField(row.startUpgrades) << ","
        << perMinute << "\n";
    return out.str();
}

// A table with just a header is valid and gives no rows and no error.
CsvReadResult ReadCsv(const std::string& path) {
    CsvReadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot read " + path;
        return result;
    }
    std::string line;
    std::vector<std::string> fields;
    int number = 0;
    // Drops the rows read so far, so a caller does not get half a table. `number` is captured by
    // reference and names the line being read at the moment of failure.
    auto fail = [&](const std::string& what) {
        result.error = path + ":" + std::to_string(number) + ": " + what;
        result.rows.clear();
        return result;
    };
    while (std::getline(in, line)) {
        ++number;
        // The file is opened in binary mode, so Windows line ends arrive with their carriage
        // return and lose it here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line + "\n" != CsvHeader())
                return fail("not a table written by sim (its header differs)");
            continue;
        }
        // Blank lines are skipped but still counted, which keeps the line numbers in errors true
        // to the file.
        if (line.empty()) continue;
        if (!SplitCsv(line, fields)) return fail("a quoted field is not closed");
        if (fields.size() != kColumnCount) {
            return fail(std::to_string(fields.size()) + " fields, expected " +
                        std::to_string(kColumnCount));
        }
        SimRow row;
        row.levelType = fields[1];
        row.assets = fields[2];
        row.startUpgrades = fields[12];
        // Read into a plain variable first, because the row's field is optional and must stay
        // empty for "none".
        double minutes = 0.0;
        const bool ok =
            ParseNumber(fields[0], row.seed) &&
            (fields[3] == "none" || (ParseNumber(fields[3], minutes) && minutes >= 0.0)) &&
            ParseNumber(fields[4], row.goldPerMinute) && ParseNumber(fields[5], row.goldEarned) &&
            ParseNumber(fields[6], row.kills) && ParseNumber(fields[7], row.highestTurretLevel) &&
            ParseNumber(fields[8], row.turretsBought) && ParseNumber(fields[9], row.merges) &&
            ParseNumber(fields[10], row.slotsBought) && ParseNumber(fields[11], row.upgradesBought);
        if (!ok) return fail("a number column holds something else");
        if (fields[3] != "none") row.minutesToNextLevel = minutes;
        std::istringstream perMinute(fields[13]);
        std::string gold;
        while (perMinute >> gold) {
            double value = 0.0;
            if (!ParseNumber(gold, value))
                return fail("gold_by_minute holds '" + gold.substr(0, 20) + "'");
            row.goldByMinute.push_back(value);
        }
        result.rows.push_back(std::move(row));
    }
    if (number == 0) result.error = path + ": empty, not a table written by sim";
    return result;
}

// Takes its values by copy because it sorts them; the caller's order is left alone.
std::optional<double> Percentile(std::vector<double> values, double p) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    // The rank may fall between two values: for 10, 20, 30, 40 and p = 90 it is 2.7, so the result
    // is 30 plus 0.7 of the step to 40, which is 37.
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(rank));
    // At p = 100 the rank is the last index, and the min keeps the upper neighbour inside the
    // list.
    const size_t above = std::min(values.size() - 1, below + 1);
    const double t = rank - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * t;
}

std::string MedianWithBand(const std::vector<double>& values, int decimals) {
    if (values.empty()) return "none";
    // The check for no values above makes it valid to dereference all three percentiles.
    return Fixed(*Percentile(values, 50), decimals) + " (10th " +
           Fixed(*Percentile(values, 10), decimals) + ", 90th " +
           Fixed(*Percentile(values, 90), decimals) + ")";
}
