/*
 * Moves battle results between three forms and works out the statistics shown about them.
 * RowFromReport fills a row from a battle's JSON report, CsvLine and MinutesLines turn rows into
 * text, and ReadCsv and then ReadMinutes rebuild them from files. The column lists here are the
 * contract between writing and reading: the main table is read back by column name, the minutes by
 * position, so a change to either list has to be made in its writer as well. The functions at the
 * end reduce lists of values to percentiles and paired differences, counting battles that never
 * reached the target as slower than those that did.
 */
#include "app/sim/sim_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

// Rounds for people to read, as in summaries and tables: 2.345 with 1 decimal gives "2.3". The CSV
// cells use Exact instead, so that reading them back loses nothing.
std::string Fixed(double value, int decimals) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << value;
    return out.str();
}

namespace {

// Shortest text that reads back to the same double.
std::string Exact(double value) {
    // The shortest form of a double takes far fewer than 64 characters, so the "0" below is a mere
    // fallback.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// Quotes a field only when it holds a character with a meaning of its own in the table, '#'
// included since it starts a comment line. Inner quotes are doubled: a"b becomes "a""b", which
// SplitCsv turns back into a"b.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n#") == std::string::npos) return text;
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
            // Within quotes a doubled quote stands for one character, so the second is skipped.
            // This test must come before the one for a closing quote, or the field would end at
            // its first inner quote.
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
            // A moved-from string has an unspecified value; clearing it makes the next field start
            // empty.
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added here. An empty line thus gives one
    // empty field, and "1," gives two.
    fields.push_back(std::move(field));
    return !quoted;
}

// Accepts a text only if the whole of it is a number: "12a", " 12" and "" all fail. On failure
// `value` may already have changed ("12a" leaves 12), so callers must drop it.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    // from_chars also reads "inf" and "nan"; they are refused because they would spoil sorting and
    // means later on.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
    return true;
}

// The plural s sits in the suffix, so one kind name serves the price, bought and spent columns
// alike.
std::string KindColumn(const char* prefix, int kind, const char* suffix) {
    return std::string(prefix) + PurchaseKindName(static_cast<PurchaseKind>(kind)) + suffix;
}

// Reduces the display name to lower-case letters and digits, so "Fire Rate" would become
// start_firerate. Renaming an upgrade type therefore renames its column, and tables written before
// then no longer pass IndexColumns.
std::string UpgradeColumn(int type) {
    std::string name;
    for (char c : UpgradeTypeName(static_cast<UpgradeType>(type))) {
        // The cast is needed because isalnum and tolower are undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return "start_" + name;
}

// The order here must match the order in which CsvLine pushes its fields: the fixed ones, bought
// per kind, spent per kind, the two changes, then the upgrades. Reading goes by name, so a new
// column may be added anywhere as long as both functions agree.
std::vector<std::string> Columns() {
    std::vector<std::string> c = {"seed",
                                  "policy",
                                  "level_type",
                                  "assets",
                                  "setting",
                                  "target_level",
                                  "minutes_to_target",
                                  "stuck",
                                  "stuck_minutes",
                                  "battle_minutes",
                                  "gold_per_minute",
                                  "gold_earned",
                                  "kills",
                                  "highest_turret_level",
                                  "merges"};
    for (int k = 0; k < kPurchaseKinds; ++k) c.push_back(KindColumn("", k, "s_bought"));
    for (int k = 0; k < kPurchaseKinds; ++k) c.push_back(KindColumn("gold_spent_", k, "s"));
    c.emplace_back("gems_change");
    c.emplace_back("energy_change");
    for (int t = 0; t < kUpgradeTypeCount; ++t) c.push_back(UpgradeColumn(t));
    return c;
}

// ReadMinutes takes these columns by index, with the prices starting at 9, so a change of order
// here has to be made in MinutesLines and ReadMinutes too.
std::vector<std::string> MinuteColumns() {
    std::vector<std::string> c = {"seed",  "policy", "setting", "minute",    "seconds",
                                  "level", "gold",   "income",  "gold_spent"};
    for (int k = 0; k < kPurchaseKinds; ++k) c.push_back(KindColumn("", k, "_price"));
    for (int k = 0; k < kPurchaseKinds; ++k) c.push_back(KindColumn("", k, "s_bought"));
    for (const char* n : {"board_manned", "board_unlocked", "best_turret_level", "zombies_spawned",
                          "zombies_killed", "zombies_escaped"}) {
        c.emplace_back(n);
    }
    return c;
}

// Joins without quoting: a field with free text must have gone through CsvField first. The line
// break is part of the result, which is why ReadTop adds one before it compares headers.
std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    return line + "\n";
}

// A missing value becomes an empty cell, which ReadRow turns back into a missing value. It stays
// distinct from a written 0.
template <typename T>
std::string Optional(const std::optional<T>& value) {
    if (!value) return "";
    if constexpr (std::is_floating_point_v<T>) return Exact(*value);
    return std::to_string(*value);
}

// Reads the comment lines and the header of a table; leaves `in` at its first data line.
// `columns` empty: any header, returned in `header`; else it must be exactly these.
bool ReadTop(std::istream& in, const std::string& path, const std::vector<std::string>& columns,
             std::map<std::string, std::string>& metadata, int& number, std::string& error,
             std::vector<std::string>* header = nullptr) {
    std::string line;
    while (std::getline(in, line)) {
        // Counts comment lines as well, so the number in an error message is the line an editor
        // shows.
        ++number;
        // The files are opened in binary mode, so the '\r' of a Windows line ending is still there
        // and has to go.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind('#', 0) == 0) {
            // Splits at the first colon: "# note: a: b" gives the key "note" and the value "a: b".
            // Comment lines without a colon are skipped, and a repeated key keeps its last value.
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                const size_t start = line.find_first_not_of(' ', 1);
                const size_t value = line.find_first_not_of(' ', colon + 1);
                metadata[line.substr(start, colon - start)] =
                    value == std::string::npos ? "" : line.substr(value);
            }
            continue;
        }
        // The first line without '#' is the header, even a blank one. With `header` given its
        // names are handed back as found, and IndexColumns judges them.
        if (header) return SplitCsv(line, *header);
        if (line + "\n" != Join(columns)) {
            error = path + ":" + std::to_string(number) +
                    ": not a table written by this build's sim (its header differs)";
            return false;
        }
        return true;
    }
    error = path + ": empty, not a table written by sim";
    return false;
}

}  // namespace

// Fills the result fields of `row` from the JSON report; seed, policy and setting are not set
// here. `stuckAfter` is in seconds, like the report, while the row keeps minutes. After false the
// row may be half filled and should not be used.
bool RowFromReport(const nlohmann::json& report, int targetLevel, double stuckAfter, SimRow& row,
                   std::string& error) {
    try {
        row.targetLevel = targetLevel;
        const nlohmann::json& reached = report.at("levelReachedAt");
        // The levels are keyed by their number as text. A level that was not reached has no entry,
        // and minutesToTarget is then left as it was, to be counted as censored.
        if (const auto at = reached.find(std::to_string(targetLevel)); at != reached.end()) {
            row.minutesToTarget = at->get<double>() / 60.0;
        }
        row.battleMinutes = report.at("battleSeconds").get<double>() / 60.0;
        row.goldPerMinute = report.at("goldPerMinute").get<double>();
        row.goldEarned = report.at("goldEarned").get<double>();
        row.kills = report.at("kills").get<long>();
        // The key must be there but may hold null, which leaves the level unset; a missing key
        // throws and ends in the error below.
        if (const nlohmann::json& h = report.at("highestTurretLevel"); h.is_number()) {
            row.highestTurretLevel = h.get<int>();
        }
        for (int k = 0; k < kPurchaseKinds; ++k) {
            const char* name = PurchaseKindName(static_cast<PurchaseKind>(k));
            row.bought[static_cast<size_t>(k)] = report.at("bought").at(name).get<long>();
            row.spent[static_cast<size_t>(k)] = report.at("spent").at(name).get<double>();
        }
        row.merges = report.at("merges").get<long>();
        row.gemsChange = report.at("gemsChange").get<double>();
        row.energyChange = report.at("energyChange").get<double>();
        row.stuckMinutes = report.at("stuckSeconds").get<double>() / 60.0;
        // The limit itself counts as stuck: with stuckAfter 600, a battle of exactly 600 stuck
        // seconds is left out of the medians.
        row.stuck = report.at("stuckSeconds").get<double>() >= stuckAfter;
        int index = 0;
        // Minutes are numbered by their place in the report, from 0. They are appended, so
        // `row.minutes` has to be empty beforehand for number and position to agree.
        for (const nlohmann::json& m : report.at("minutes")) {
            SimMinute minute;
            minute.minute = index++;
            minute.seconds = m.at("seconds").get<double>();
            minute.level = m.at("level").get<int>();
            minute.gold = m.at("gold").get<double>();
            minute.income = m.at("income").get<double>();
            minute.spent = m.at("spent").get<double>();
            // An array with fewer entries than there are kinds throws, so a report that does not
            // cover each kind is refused rather than filled with zeros.
            minute.prices = m.at("prices").get<std::array<double, kPurchaseKinds>>();
            minute.bought = m.at("bought").get<std::array<long, kPurchaseKinds>>();
            minute.manned = m.at("manned").get<int>();
            minute.unlocked = m.at("unlocked").get<int>();
            minute.bestTurret = m.at("best").get<int>();
            minute.spawned = m.at("spawned").get<long>();
            minute.killed = m.at("killed").get<long>();
            minute.escaped = m.at("escaped").get<long>();
            row.minutes.push_back(minute);
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the run's report is incomplete: ") + e.what();
        return false;
    }
    return true;
}

std::string MetadataText(const SimMetadata& metadata) {
    std::string text;
    for (const auto& [key, value] : metadata) {
        std::string flat = value;
        // A line break in a value would start a line without '#', and ReadTop would take that for
        // the header.
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        text.append("# ").append(key).append(": ").append(flat).append("\n");
    }
    return text;
}

std::string CsvHeader() { return Join(Columns()); }
std::string MinutesHeader() { return Join(MinuteColumns()); }

// Fields in the order of Columns. The numbers need no quoting, but the four texts go through
// CsvField. Doubles are written exactly, so a comparison with a table read back gives the same
// differences as one with the rows in memory.
std::string CsvLine(const SimRow& row) {
    std::vector<std::string> f = {std::to_string(row.seed),      CsvField(row.policy),
                                  CsvField(row.levelType),       CsvField(row.assets),
                                  CsvField(row.setting),         std::to_string(row.targetLevel),
                                  Optional(row.minutesToTarget), row.stuck ? "1" : "0",
                                  Exact(row.stuckMinutes),       Exact(row.battleMinutes),
                                  Exact(row.goldPerMinute),      Exact(row.goldEarned),
                                  std::to_string(row.kills),     Optional(row.highestTurretLevel),
                                  std::to_string(row.merges)};
    for (long b : row.bought) f.push_back(std::to_string(b));
    for (double s : row.spent) f.push_back(Exact(s));
    f.push_back(Exact(row.gemsChange));
    f.push_back(Exact(row.energyChange));
    for (int u : row.startUpgrades) f.push_back(std::to_string(u));
    return Join(f);
}

// One line per minute, each repeating seed, policy and setting, since ReadMinutes finds the battle
// by these three. A row without minutes gives an empty text.
std::string MinutesLines(const SimRow& row) {
    std::string text;
    for (const SimMinute& m : row.minutes) {
        std::vector<std::string> f = {std::to_string(row.seed),
                                      CsvField(row.policy),
                                      CsvField(row.setting),
                                      std::to_string(m.minute),
                                      Exact(m.seconds),
                                      std::to_string(m.level),
                                      Exact(m.gold),
                                      Exact(m.income),
                                      Exact(m.spent)};
        for (double p : m.prices) f.push_back(Exact(p));
        for (long b : m.bought) f.push_back(std::to_string(b));
        // The casts give the list a single element type, which a braced list in a loop needs.
        for (long v : {static_cast<long>(m.manned), static_cast<long>(m.unlocked),
                       static_cast<long>(m.bestTurret), m.spawned, m.killed, m.escaped}) {
            f.push_back(std::to_string(v));
        }
        text += Join(f);
    }
    return text;
}

namespace {

// The header's columns by name; empty, else why the header is not one sim writes (a column it
// never writes, a column twice, or one every table has missing).
std::string IndexColumns(const std::vector<std::string>& header, const std::string& where,
                         std::map<std::string, size_t>& at) {
    const std::vector<std::string> columns = Columns();
    for (size_t i = 0; i < header.size(); ++i) {
        // emplace returns false for a name already in the map, so this one condition catches both
        // unknown and repeated columns. The lookup comes first, so an unknown name never enters
        // the map.
        if (std::find(columns.begin(), columns.end(), header[i]) == columns.end() ||
            !at.emplace(header[i], i).second) {
            // Cut to 40 characters because the first line of some other kind of file may be one
            // very long "column".
            return where + ": not a table written by sim (column '" + header[i].substr(0, 40) +
                   "')";
        }
    }
    // These have no sensible default: without them a row could not be paired by seed or enter the
    // medians. Other columns may be missing and leave their fields at the defaults.
    for (const char* needed : {"seed", "target_level", "minutes_to_target", "stuck",
                               "battle_minutes", "gold_per_minute"}) {
        if (!at.contains(needed)) {
            return where + ": not a table written by sim (no column '" + needed + "')";
        }
    }
    return "";
}

// One line's fields by column name: a number, or the default when its column is absent.
class RowFields {
public:
    RowFields(const std::vector<std::string>& fields, const std::map<std::string, size_t>& at)
        : _fields(fields), _at(at) {}

    bool Has(const std::string& name) const { return _at.contains(name); }
    const std::string& Text(const std::string& name) const {
        // Static because a reference is returned; it stands in for the text of an absent column.
        static const std::string kAbsent;
        const auto i = _at.find(name);
        // The index is in range because ReadCsv has already checked that the line has as many
        // fields as the header.
        return i == _at.end() ? kAbsent : _fields[i->second];
    }
    template <typename T>
    void Number(const std::string& name, T& value) {
        const std::string& text = Text(name);
        // An absent column leaves `value` at its default, while a column that is present but empty
        // fails in ParseNumber.
        if (!Has(name)) return;
        // Once a check has failed it stays failed, and the remaining numbers are no longer parsed.
        _ok = _ok && ParseNumber(text, value);
    }
    void Check(bool holds) { _ok = _ok && holds; }
    bool ok() const { return _ok; }

private:
    const std::vector<std::string>& _fields;
    const std::map<std::string, size_t>& _at;
    bool _ok = true;
};

// False when a number column holds something else.
bool ReadRow(RowFields& f, SimRow& row) {
    // Without its column the policy keeps the row's default; the three texts below become empty
    // instead.
    row.policy = f.Has("policy") ? f.Text("policy") : row.policy;
    row.levelType = f.Text("level_type");
    row.assets = f.Text("assets");
    row.setting = f.Text("setting");
    f.Number("seed", row.seed);
    f.Number("target_level", row.targetLevel);
    // An empty cell means the target was not reached, so it must not go to Number, which would
    // reject it.
    if (!f.Text("minutes_to_target").empty()) {
        double minutes = 0.0;
        f.Number("minutes_to_target", minutes);
        f.Check(minutes >= 0.0);
        row.minutesToTarget = minutes;
    }
    // Exactly the two forms CsvLine writes; anything else, such as "true", rejects the row instead
    // of quietly counting as not stuck.
    f.Check(f.Text("stuck") == "0" || f.Text("stuck") == "1");
    row.stuck = f.Text("stuck") == "1";
    f.Number("stuck_minutes", row.stuckMinutes);
    f.Number("battle_minutes", row.battleMinutes);
    f.Number("gold_per_minute", row.goldPerMinute);
    f.Number("gold_earned", row.goldEarned);
    f.Number("kills", row.kills);
    if (!f.Text("highest_turret_level").empty()) {
        int highest = 0;
        f.Number("highest_turret_level", highest);
        row.highestTurretLevel = highest;
    }
    f.Number("merges", row.merges);
    for (int k = 0; k < kPurchaseKinds; ++k) {
        f.Number(KindColumn("", k, "s_bought"), row.bought[static_cast<size_t>(k)]);
        f.Number(KindColumn("gold_spent_", k, "s"), row.spent[static_cast<size_t>(k)]);
    }
    f.Number("gems_change", row.gemsChange);
    f.Number("energy_change", row.energyChange);
    for (int t = 0; t < kUpgradeTypeCount; ++t) {
        f.Number(UpgradeColumn(t), row.startUpgrades[static_cast<size_t>(t)]);
    }
    return f.ok();
}

}  // namespace

// Reads a whole table or none of its rows: the first bad line gives an error with path and line
// number and drops the rows read so far. Metadata stays in the result even then.
CsvReadResult ReadCsv(const std::string& path) {
    CsvReadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot read " + path;
        return result;
    }
    // Read by column name: a table of an earlier build, without the columns added since, still
    // reads, with those values at their defaults.
    std::vector<std::string> header;
    int number = 0;
    if (!ReadTop(in, path, {}, result.metadata, number, result.error, &header)) return result;
    std::map<std::string, size_t> at;
    result.error = IndexColumns(header, path + ":" + std::to_string(number), at);
    if (!result.error.empty()) return result;
    std::string line;
    std::vector<std::string> f;
    // Captures `number` by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& what) {
        result.error = path + ":" + std::to_string(number) + ": " + what;
        result.rows.clear();
        return result;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!SplitCsv(line, f)) return fail("a quoted field is not closed");
        // Must come before RowFields is used, which indexes the line by the header's positions
        // without checking.
        if (f.size() != header.size()) {
            return fail(std::to_string(f.size()) + " fields, expected " +
                        std::to_string(header.size()));
        }
        RowFields fields(f, at);
        SimRow row;
        if (!ReadRow(fields, row)) return fail("a number column holds something else");
        result.rows.push_back(std::move(row));
    }
    return result;
}

// Adds each minute to the battle it belongs to, so `rows` must already hold the table. An error
// returns at once, and the minutes attached up to then stay in `rows`; the caller should not go on
// with them.
std::string ReadMinutes(const std::string& path, std::vector<SimRow>& rows) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path;
    const std::vector<std::string> columns = MinuteColumns();
    std::map<std::string, std::string> metadata;
    int number = 0;
    std::string error;
    // Here the header must equal this build's column list exactly, because the fields below are
    // read by position.
    if (!ReadTop(in, path, columns, metadata, number, error)) return error;
    std::map<std::pair<unsigned long long, std::string>, SimRow*> bySeed;
    // The seed alone is not enough, as a sweep plays the same seed under several settings. The
    // pointers stay valid because `rows` itself does not grow in this function. Of two rows with
    // the same key, the later one gets the minutes.
    for (SimRow& row : rows) bySeed[{row.seed, row.policy + "," + row.setting}] = &row;
    std::string line;
    std::vector<std::string> f;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (!SplitCsv(line, f)) return where + "a quoted field is not closed";
        if (f.size() != columns.size()) {
            return where + std::to_string(f.size()) + " fields, expected " +
                   std::to_string(columns.size());
        }
        SimMinute m;
        unsigned long long seed = 0;
        bool ok = ParseNumber(f[0], seed) && ParseNumber(f[3], m.minute) &&
                  ParseNumber(f[4], m.seconds) && ParseNumber(f[5], m.level) &&
                  ParseNumber(f[6], m.gold) && ParseNumber(f[7], m.income) &&
                  ParseNumber(f[8], m.spent);
        size_t at = 9;
        // After a failure `at` stops advancing, which does no harm since the line is refused
        // below. With `ok` true it ends at the last column, so the size check above covers each
        // index.
        for (double& p : m.prices) ok = ok && ParseNumber(f[at++], p);
        for (long& b : m.bought) ok = ok && ParseNumber(f[at++], b);
        ok = ok && ParseNumber(f[at++], m.manned) && ParseNumber(f[at++], m.unlocked) &&
             ParseNumber(f[at++], m.bestTurret) && ParseNumber(f[at++], m.spawned) &&
             ParseNumber(f[at++], m.killed) && ParseNumber(f[at++], m.escaped);
        if (!ok) return where + "a number column holds something else";
        const auto row = bySeed.find({seed, f[1] + "," + f[2]});
        if (row == bySeed.end()) return where + "seed " + f[0] + " has no row in the table";
        // Minutes keep the order of the file, and Tables looks them up by position, not by their
        // number.
        row->second->minutes.push_back(m);
    }
    return "";
}

std::optional<double> Percentile(std::vector<double> values, double p) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(rank));
    // At the 100th percentile the rank is the last index, and without the limit `above` would
    // point past the end.
    const size_t above = std::min(values.size() - 1, below + 1);
    const double t = rank - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * t;
}

std::string MedianWithBand(const std::vector<double>& values, int decimals) {
    // Percentile has no value for an empty list, so this return is what allows the dereferences
    // below.
    if (values.empty()) return "none";
    return Fixed(*Percentile(values, 50), decimals) + " (10th " +
           Fixed(*Percentile(values, 10), decimals) + ", 90th " +
           Fixed(*Percentile(values, 90), decimals) + ")";
}

// Like Percentile, but an entry without a value counts as larger than any other. For 5, 7 and two
// unfinished the 10th has rank 0.3 and gives 5.6, while the median has rank 1.5, touches the third
// entry and is unknown. Dropping the unfinished instead would give a median of 6 and make slow
// settings look fast.
std::optional<double> CensoredPercentile(const std::vector<std::optional<double>>& values,
                                         double p) {
    if (values.empty()) return std::nullopt;
    std::vector<double> finished;
    for (const auto& v : values) {
        if (v) finished.push_back(*v);
    }
    std::sort(finished.begin(), finished.end());
    // The unfinished ones rank above every finished one; a rank that touches them is unknown.
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(rank));
    const size_t above = std::min(values.size() - 1, below + 1);
    const double t = rank - static_cast<double>(below);
    // With t at 0 the upper neighbour has no weight, so it may be unfinished: three finished of
    // five have a median, rank 2 exactly. The next line then takes the lower value for both ends.
    if (below >= finished.size() || (t > 0.0 && above >= finished.size())) return std::nullopt;
    const double hi = above < finished.size() ? finished[above] : finished[below];
    return finished[below] + (hi - finished[below]) * t;
}

// For 5, 7 and two unfinished with 2 decimals the text begins "not reached (10th 5.60, 90th not
// reached) in 2 of 4". The percentiles are asked for one by one, so a low one can be known where
// the median is not.
std::string CensoredMedian(const std::vector<std::optional<double>>& values, int decimals) {
    size_t finished = 0;
    for (const auto& v : values) finished += v ? 1 : 0;
    auto text = [&](double p) {
        const auto v = CensoredPercentile(values, p);
        return v ? Fixed(*v, decimals) : std::string("not reached");
    };
    std::string out = text(50) + " (10th " + text(10) + ", 90th " + text(90) + ") in " +
                      std::to_string(finished) + " of " + std::to_string(values.size());
    if (finished < values.size()) {
        out += " (" + std::to_string(values.size() - finished) + " did not finish" +
               (finished * 2 <= values.size() ? ": no median with half or fewer finished" : "") +
               ")";
    }
    return out;
}

// Mean of the differences with a 95 % interval from Student's t. For 1 and 3 the mean is 2, sd is
// 1.414 and t is 12.706, so the interval runs from -10.706 to 14.706. A single pair has no spread
// to estimate, hence the limit of two.
std::optional<PairedDifference> PairedDifferences(const std::vector<double>& differences) {
    if (differences.size() < 2) return std::nullopt;
    // Two-sided 97.5 % quantiles of Student's t for 1..30 degrees of freedom; 1.96 beyond.
    static constexpr double kT[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                    2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                    2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                    2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
    const size_t n = differences.size();
    double mean = 0.0;
    for (double d : differences) mean += d;
    mean /= static_cast<double>(n);
    double squares = 0.0;
    for (double d : differences) squares += (d - mean) * (d - mean);
    // Divided by n - 1, as the mean was estimated from the same values.
    const double sd = std::sqrt(squares / static_cast<double>(n - 1));
    // The table starts at 1 degree of freedom, so n pairs use index n - 2: 2 pairs read kT[0] and
    // 31 pairs the last entry, kT[29].
    const double t = n - 1 <= 30 ? kT[n - 2] : 1.96;
    const double half = t * sd / std::sqrt(static_cast<double>(n));
    return PairedDifference{n, mean, mean - half, mean + half};
}

std::string DescribeDifference(const std::optional<PairedDifference>& d, int decimals) {
    if (!d) return "fewer than 2 pairs";
    // Adds the plus sign by hand; a minus already comes with the number. The signs show at once
    // whether the interval spans zero, as in "+2.00 (95 % CI -10.71 to +14.71, 2 pairs)".
    auto sign = [&](double v) { return (v >= 0.0 ? "+" : "") + Fixed(v, decimals); };
    return sign(d->mean) + " (95 % CI " + sign(d->low) + " to " + sign(d->high) + ", " +
           std::to_string(d->pairs) + " pairs)";
}
