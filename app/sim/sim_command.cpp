/*
 * Plays many seeded battles as child processes of this same program and collects their reports for
 * the tables and plots. RunSimCommand checks the flags and prepares one start save and the tuning
 * folders under a temporary folder; BattleRunner then keeps a limited number of children running
 * and reaps them as they end. Each child leaves report.json and log.txt in its battle's folder,
 * from which Collect makes a row or a problem text. A stop signal only sets gStopSignal, which the
 * loops test, and rows finished by then are still reported. With --replot nothing is played and an
 * earlier table is drawn.
 */
#include "app/sim/sim_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <csignal>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include "app/assets_folder.h"
#include "app/command_line.h"
#include "app/sim/sim_plot.h"
#include "app/sim/sim_report.h"
#include "app/sim/sim_summary.h"
#include "app/sim/sim_table.h"
#include "engine/core/plain_file.h"
#include "engine/platform/save_exchange.h"
#include "engine/platform/save_file.h"
#include "persistence/currency_save_controller.h"
#include "persistence/upgrade_data.h"

namespace {

namespace fs = std::filesystem;

// Limits the seeds of one call, not the battles: a sweep plays the whole list once per step, so 20
// seeds and 5 steps make 100 battles.
constexpr size_t kMaxSeeds = 100000;
// Bounds both the number typed in --upgrades and the sum that an added level gives.
constexpr int kMaxUpgradeLevel = 1000;
// The entry under this key holds a JSON array of levels whose position is the UpgradeType number.
// PrepareSave reads it and writes it back in that form.
constexpr const char* kUpgradesKey = "UpgradeSaveDataupgradeSaveDataItems";

// The flags as typed, with the initial values as defaults. An unset optional, an empty string or 0
// jobs means the user gave nothing; CheckOptions fills in the cap, the jobs and, for a fresh save,
// the target level.
struct SimOptions {
    std::string seeds = "1-20";
    std::optional<double> seconds;
    std::optional<int> untilLevel;
    std::string assetsDir;
    std::string upgrades;
    std::string csvFile;
    std::string plotFile;
    std::string compareFile;
    int jobs = 0;
    std::string fromSave;
    std::string levelType;
    std::string clock = "2026-06-01T10:00:00";
    std::string minutesFile;
    std::string tablesFile;
    std::string policy = "default";
    std::string sweep;
    double stuckAfter = 60.0;
    std::string replotFile;
};

// One step of a --set sweep: the tuning folder it plays and what it changed.
struct Setting {
    std::string label;  // "turretCostCoefficient=1.1", empty without a sweep
    std::string assetsDir;
};

// Returns 2 for a wrong call, so a script can tell it from the 1 that RunSimCommand returns when
// battles failed.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "merge-defence sim: %s\n", message.c_str());
    return 2;
}

// Drops everything except letters and digits as well as lowering the case, so "Attack Speed",
// "attack_speed" and "attackspeed" compare as equal.
std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The whole text has to be the number. std::from_chars skips no spaces and takes no leading plus,
// so "5 ", "+5" and "5x" are refused, as is a value too large for the type.
template <typename T>
bool Number(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// "20" (seeds 1 to 20), "5-9", or a comma list of either.
std::optional<std::vector<unsigned long long>> ParseSeeds(const std::string& text,
                                                          std::string& error) {
    // Seeds keep the order they were typed in and repeats stay, so "3,2-4" gives 1, 2, 3, 2, 3, 4.
    // An empty part between two commas fails as a number.
    std::vector<unsigned long long> seeds;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        // These defaults make a plain count work: "20" sets only the end, which gives 1 to 20. A
        // count of 0 is refused, while a range may start at 0.
        unsigned long long from = 1;
        unsigned long long to = 0;
        const size_t dash = part.find('-');
        const bool ok = dash == std::string::npos
                            ? Number(part, to)
                            : Number(std::string_view(part).substr(0, dash), from) &&
                                  Number(std::string_view(part).substr(dash + 1), to);
        if (!ok || to < from || (dash == std::string::npos && to == 0)) {
            error = "--seeds: '" + part.substr(0, 40) +
                    "' is not a count, a range such as 1-100, or a list of them";
            return std::nullopt;
        }
        // The span is tested first because adding 1 to the widest possible one would wrap to 0 and
        // pass the second test.
        if (to - from >= kMaxSeeds || seeds.size() + (to - from + 1) > kMaxSeeds) {
            error = "--seeds: more than " + std::to_string(kMaxSeeds) + " battles";
            return std::nullopt;
        }
        for (unsigned long long s = from; s <= to; ++s) seeds.push_back(s);
    }
    if (seeds.empty()) {
        error = "--seeds: no seeds given";
        return std::nullopt;
    }
    return seeds;
}

// "damage=1,attackspeed=+2": a kind by its type name or its name in the upgrade table; "=N" sets
// the level, "=+N" adds N to the level the save has.
struct UpgradeChange {
    int level = 0;
    bool add = false;
};
std::optional<std::vector<std::optional<UpgradeChange>>> ParseUpgrades(const std::string& text,
                                                                       const fs::path& assets,
                                                                       std::string& error) {
    // One entry per upgrade type, empty where nothing was asked. PrepareSave indexes it alongside
    // the start levels, so the size must stay kUpgradeTypeCount.
    std::vector<std::optional<UpgradeChange>> changes(kUpgradeTypeCount);
    if (text.empty()) return changes;
    std::map<std::string, int> kinds;
    for (int i = 0; i < kUpgradeTypeCount; ++i) {
        kinds[Lower(UpgradeTypeName(static_cast<UpgradeType>(i)))] = i;
    }
    // Table names join the type names, and both lead to the same index. If the table does not
    // load, the type names alone still work.
    if (auto table = LoadUpgradeData(assets)) {
        for (const auto& [type, info] : table.value().upgradeInfos) {
            kinds[Lower(info.name)] = static_cast<int>(type);
        }
    }
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const size_t eq = part.find('=');
        UpgradeChange change;
        std::string_view amount =
            eq == std::string::npos ? std::string_view() : std::string_view(part).substr(eq + 1);
        // One plus is taken off here; Number refuses a second one, so "damage=++2" is an error.
        if (!amount.empty() && amount.front() == '+') {
            change.add = true;
            amount.remove_prefix(1);
        }
        const auto kind =
            eq == std::string::npos ? kinds.end() : kinds.find(Lower(part.substr(0, eq)));
        // The kind is tested before it is used, and a part without '=' was given the end iterator
        // above so that it fails here too. The known kinds are listed in sorted order, as the map
        // keeps them.
        if (kind == kinds.end() || !Number(amount, change.level) || change.level < 0 ||
            change.level > kMaxUpgradeLevel) {
            std::string known;
            for (const auto& [name, type] : kinds) known += (known.empty() ? "" : ", ") + name;
            error = "--upgrades: '" + part.substr(0, 40) +
                    "' is not kind=level or kind=+levels with a level from 0 to " +
                    std::to_string(kMaxUpgradeLevel) + "; the kinds are " + known;
            return std::nullopt;
        }
        // A kind named twice keeps its last change: "damage=1,damage=+2" only adds 2.
        changes[static_cast<size_t>(kind->second)] = change;
    }
    return changes;
}

// The save a battle starts from: a copy of the player's (gold back to nothing, so the start pays
// the start amount as a real start does), or a fresh one; with the save's upgrade levels changed
// as asked. Empty on success, else the reason. The player's folder is only read.
std::string PrepareSave(const SimOptions& options,
                        const std::vector<std::optional<UpgradeChange>>& changes,
                        const fs::path& folder, std::vector<int>& startLevels) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot make " + folder.string() + ": " + ec.message();
    // Filled on every path that succeeds, since Collect copies these levels into each row.
    startLevels.assign(kUpgradeTypeCount, 0);
    const bool changed =
        std::any_of(changes.begin(), changes.end(), [](const auto& c) { return c.has_value(); });
    // Nothing to change and nothing to continue from: the folder stays empty, and the game starts
    // on it as a new player.
    if (options.fromSave.empty() && !changed) return "";
    if (!options.fromSave.empty()) {
        const fs::path source = fs::path(options.fromSave) / "save.db";
        // SQLite can keep recent writes in the -wal file beside the database. Copying only save.db
        // could lose the latest progress.
        for (const char* suffix : {"", "-wal"}) {
            const fs::path from = fs::path(source) += suffix;
            if (!fs::exists(from, ec)) continue;
            fs::copy_file(from, fs::path(folder / "save.db") += suffix, ec);
            if (ec) return "cannot copy " + from.string() + ": " + ec.message();
        }
    }
    engine::SaveOpenReport report;
    std::shared_ptr<engine::SaveFile> file =
        engine::SaveFile::Open(folder / "save.db", engine::SaveDurability::ProcessCrash, &report);
    if (!file) return "cannot open the save copy in " + folder.string() + ": " + report.problem;
    // A save that had to be moved aside or restored is not the state the user pointed at, so
    // battles from it would answer another question. The check is skipped for a fresh save, where
    // there is no such source.
    if (!options.fromSave.empty() && (report.movedAside || report.restoredFrom)) {
        return "the save in " + options.fromSave + " does not open cleanly (" + report.problem +
               "); start the game on it once first";
    }
    std::vector<std::string> skipped;
    nlohmann::json document = engine::SaveExchange::Export(*file, skipped);
    // The gold entry is filtered out and, for a continued save, added once as 0, so the document
    // never holds it twice. A fresh save gets no gold entry.
    nlohmann::json prefs = nlohmann::json::array();
    for (const nlohmann::json& pref : document["prefs"]) {
        if (pref.value("key", "") != CurrencySaveController::Gold) prefs.push_back(pref);
    }
    if (!options.fromSave.empty()) {
        prefs.push_back({{"key", CurrencySaveController::Gold}, {"type", "float"}, {"value", 0.0}});
    }
    document["prefs"] = prefs;
    nlohmann::json serialized = nlohmann::json::array();
    for (const nlohmann::json& entry : document["serialized"]) {
        if (entry.value("key", "") != kUpgradesKey) {
            serialized.push_back(entry);
            continue;
        }
        // The save's own levels stay; the kinds asked for are set or raised on top of them.
        const nlohmann::json saved = nlohmann::json::parse(entry.value("json", ""), nullptr, false);
        // Unreadable JSON is no array, so the levels then stay at 0. Extra entries in the save are
        // ignored and short arrays leave the remaining kinds at 0.
        if (saved.is_array()) {
            for (size_t i = 0; i < saved.size() && i < startLevels.size(); ++i) {
                if (saved[i].is_number_integer()) startLevels[i] = saved[i].get<int>();
            }
        }
    }
    for (size_t i = 0; i < startLevels.size(); ++i) {
        if (!changes[i]) continue;
        // Adding stops at the limit: a saved level of 999 with "+5" gives 1000. A set level simply
        // replaces the saved one.
        startLevels[i] = changes[i]->add
                             ? std::min(kMaxUpgradeLevel, startLevels[i] + changes[i]->level)
                             : changes[i]->level;
    }
    // The old entry was skipped in the loop, so this is the only one under the key. It is written
    // even when no upgrade was asked for, then with the save's own levels.
    serialized.push_back({{"key", kUpgradesKey}, {"json", nlohmann::json(startLevels).dump()}});
    document["serialized"] = serialized;
    const std::string problem = engine::SaveExchange::Import(file, document);
    return problem.empty() ? "" : "cannot prepare the save in " + folder.string() + ": " + problem;
}

// One planned run. The pid stays -1 until the game starts, and done is set when the battle ends or
// cannot start. A row means it gave a usable report; otherwise the problem says why not. The
// setting is an index into the list of settings.
struct Battle {
    unsigned long long seed = 0;
    size_t setting = 0;
    fs::path folder;
    pid_t pid = -1;
    int exitCode = -1;
    bool done = false;
    std::optional<SimRow> row;
    std::string problem;
};

// Starts the game without waiting for it. On failure it returns false with the problem set, and
// there is no child to reap. The battle's folder has to exist already, because the log is opened
// in it.
bool Spawn(const SimOptions& options, const Setting& setting, const fs::path& saveDir,
           Battle& battle) {
    std::vector<std::string> args = {ProgramPath().string(),
                                     "--headless",
                                     "--autoplay",
                                     "--seed",
                                     std::to_string(battle.seed),
                                     "--save-dir",
                                     saveDir.string(),
                                     "--clock",
                                     options.clock,
                                     "--lab-report",
                                     (battle.folder / "report.json").string(),
                                     "--autoplay-policy",
                                     options.policy};
    if (options.seconds) {
        std::ostringstream seconds;
        // 17 significant digits carry a double through text unchanged.
        seconds.precision(17);
        seconds << *options.seconds;
        args.insert(args.end(), {"--seconds", seconds.str()});
    }
    if (options.untilLevel)
        args.insert(args.end(), {"--until-level", std::to_string(*options.untilLevel)});
    // Without a folder the flag is left out, and the game picks its own assets.
    if (!setting.assetsDir.empty()) args.insert(args.end(), {"--assets", setting.assetsDir});
    if (!options.levelType.empty()) args.insert(args.end(), {"--level-type", options.levelType});
    // The pointers refer to the strings in args, so this has to come after the last insert: a
    // later one could move the strings. The closing null marks the end of the list for
    // posix_spawn.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (battle.folder / "log.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after the open above, so errors follow normal output into the same log. In the other
    // order they would go to sim's own output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The battles get the default dispositions: a stop reaches them through sim alone.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    // A signal mask is inherited by a started program, so it is set to empty: SIGTERM from
    // StopRunning must not be blocked.
    posix_spawnattr_setsigmask(&attr, &none);
    // Its own process group, so a Ctrl-C at the terminal reaches sim, which stops them in order.
    posix_spawnattr_setpgroup(&attr, 0);
    // Each attribute set above takes effect only if its flag is named here.
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    // Through /proc, the battles run this very program even once a rebuild replaced its file.
    const int rc =
        posix_spawn(&battle.pid, "/proc/self/exe", &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not promise to set errno.
    if (rc != 0) {
        battle.problem = std::string("cannot start the game: ") + std::strerror(rc);
        return false;
    }
    return true;
}

// The last line the game wrote, to say why a battle failed.
std::string LastLogLine(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty()) last = line;
    }
    return last.substr(0, 300);
}

// Turns a finished child's files into a row, or sets the problem and leaves the row empty. The
// exit code must be filled in before, and the target level must be known, because the minutes are
// counted to it.
void Collect(const SimOptions& options, const std::vector<Setting>& settings,
             const std::vector<int>& startLevels, int targetLevel, Battle& battle) {
    battle.done = true;
    std::ifstream in(battle.folder / "report.json");
    // Parsing without exceptions: a missing or cut-off report gives a discarded value, which the
    // next test handles along with the exit code.
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    // 1 is a run that ended before --until-level; its report says so with no level time.
    if ((battle.exitCode != 0 && battle.exitCode != 1) || report.is_discarded()) {
        battle.problem = "the game stopped with exit code " + std::to_string(battle.exitCode) +
                         ": " + LastLogLine(battle.folder / "log.txt");
        return;
    }
    SimRow row;
    if (!RowFromReport(report, targetLevel, options.stuckAfter, row, battle.problem)) return;
    // The report does not supply these columns; they come from the flags and the plan, so that a
    // table can be compared by seed and setting later.
    row.seed = battle.seed;
    row.policy = options.policy;
    row.levelType = options.levelType.empty() ? "scene" : options.levelType;
    row.assets = options.assetsDir.empty() ? "default" : options.assetsDir;
    row.setting = settings[battle.setting].label;
    for (size_t i = 0; i < row.startUpgrades.size() && i < startLevels.size(); ++i) {
        row.startUpgrades[i] = startLevels[i];
    }
    battle.row = std::move(row);
}

// Shows progress on the error stream, so a table written to standard output stays unmixed. A
// terminal gets one bar redrawn in place; a file or pipe gets a line per battle with its result.
class Progress {
public:
    explicit Progress(size_t total) : _total(total), _terminal(isatty(STDERR_FILENO) == 1) {}
    void Done(const Battle& battle, size_t done) const {
        if (_terminal) {
            constexpr size_t kWidth = 30;
            // Whole-number division rounds down: 7 of 20 battles fill 210 / 20 = 10 of the 30
            // cells. The test for zero avoids dividing by it when nothing is planned.
            const size_t filled = _total ? done * kWidth / _total : kWidth;
            std::fprintf(stderr, "\rsim: [%s%s] %zu/%zu battles", std::string(filled, '#').c_str(),
                         std::string(kWidth - filled, '.').c_str(), done, _total);
            if (done == _total) std::fprintf(stderr, "\n");
        } else {
            std::string what = battle.problem;
            if (battle.row) {
                what = battle.row->minutesToTarget
                           ? "level " + std::to_string(battle.row->targetLevel) + " after " +
                                 std::to_string(*battle.row->minutesToTarget) + " battle minutes"
                           : "level " + std::to_string(battle.row->targetLevel) + " not reached";
                if (battle.row->stuck) what += ", stuck";
            }
            std::fprintf(stderr, "sim: %zu/%zu seed %llu: %s\n", done, _total, battle.seed,
                         what.c_str());
        }
        std::fflush(stderr);
    }

private:
    size_t _total;
    bool _terminal;
};

// Returns the first start level found in the battles' reports, in the order given, and 1 when none
// can be read.
int StartLevelOf(const std::vector<Battle>& battles) {
    for (const Battle& b : battles) {
        std::ifstream in(b.folder / "report.json");
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        if (report.is_object() && report.contains("startLevel") &&
            report["startLevel"].is_number_integer())
            return report["startLevel"].get<int>();
    }
    return 1;
}

// A stable hash of every tuning file of the folder (names and contents), so a table says which
// tuning it played.
std::string TuningHash(const fs::path& assets) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Errors go into ec instead of being thrown, and the loop ends at the first one.
    for (fs::recursive_directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // Directory order differs between file systems, so without sorting the same tuning could give
    // different hashes.
    std::sort(files.begin(), files.end());
    uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ULL;
        }
    };
    for (const fs::path& file : files) {
        // The path is taken relative to the folder and with forward slashes, so a copy of the
        // tuning elsewhere keeps its hash while a renamed file changes it.
        mix(fs::relative(file, assets, ec).generic_string());
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        mix(text.str());
    }
    // Sixteen hex digits and the closing zero.
    char out[17];
    std::snprintf(out, sizeof(out), "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// Rebuilds the call for the table's metadata. It starts at the first argument, which is "sim",
// behind a fixed program name, so the path the program was started from does not appear. Words
// with spaces or shell characters, and empty ones, are quoted.
std::string CommandLine(int argc, const char* const* argv) {
    std::string line = "merge-defence";
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool plain = word.find_first_of(" \t'\"\\$") == std::string::npos && !word.empty();
        line += " " + (plain ? word : "'" + word + "'");
    }
    return line;
}

// "key=a..b:steps" over a numeric field of the later levels' tuning (game_settings.json), or of
// level 1's with "level1.key".
struct Sweep {
    std::string file;
    std::string key;
    std::vector<double> values;
};
std::optional<Sweep> ParseSweep(const std::string& text, const fs::path& assets,
                                std::string& error) {
    const size_t eq = text.find('=');
    // The dots are looked for after the equals sign, so dots inside the key do not count.
    const size_t dots = text.find("..", eq == std::string::npos ? 0 : eq);
    const size_t colon = text.rfind(':');
    double from = 0.0;
    double to = 0.0;
    int steps = 0;
    // The positions are tested before the substrings use them: a colon before the dots would make
    // the length wrap around. At least 2 steps are needed because the values divide by steps - 1,
    // and the finite tests are there because Number accepts "inf" and "nan".
    if (eq == std::string::npos || dots == std::string::npos || colon == std::string::npos ||
        colon < dots || !Number(std::string_view(text).substr(eq + 1, dots - eq - 1), from) ||
        !Number(std::string_view(text).substr(dots + 2, colon - dots - 2), to) ||
        !Number(std::string_view(text).substr(colon + 1), steps) || steps < 2 || steps > 50 ||
        !std::isfinite(from) || !std::isfinite(to)) {
        error = "--set: '" + text.substr(0, 60) +
                "' is not key=from..to:steps (2 to 50 steps), such as "
                "turretCostCoefficient=1.05..1.13:5";
        return std::nullopt;
    }
    Sweep sweep;
    sweep.key = text.substr(0, eq);
    sweep.file = "game_settings.json";
    // The prefix is 7 characters long and only picks the file; the key that is looked up and
    // written is the part after it.
    if (sweep.key.rfind("level1.", 0) == 0) {
        sweep.key = sweep.key.substr(7);
        sweep.file = "game_settings_level1.json";
    }
    std::ifstream in(assets / sweep.file);
    const nlohmann::json tuning = nlohmann::json::parse(in, nullptr, false);
    // Only an existing number can be swept, so a mistyped key stops here and is answered with the
    // names that would work.
    if (!tuning.is_object() || !tuning.contains(sweep.key) || !tuning[sweep.key].is_number()) {
        std::string known;
        if (tuning.is_object()) {
            for (const auto& [k, v] : tuning.items()) {
                if (v.is_number()) known += (known.empty() ? "" : ", ") + k;
            }
        }
        error = "--set: " + sweep.file + " has no number '" + sweep.key.substr(0, 60) +
                "'; its numbers are " + known;
        return std::nullopt;
    }
    for (int i = 0; i < steps; ++i) {
        // Both ends are included: 1.05..1.13:5 gives 1.05, 1.07, 1.09, 1.11 and 1.13.
        sweep.values.push_back(from + (to - from) * i / (steps - 1));
    }
    return sweep;
}

// A copy of the tuning folder with the swept value written in. Empty on success.
std::string MakeSweepFolder(const fs::path& assets, const Sweep& sweep, double value,
                            const fs::path& folder) {
    std::error_code ec;
    // The whole folder is copied because the game is given this one as its assets, and the user's
    // own folder is never written to.
    fs::copy(assets, folder, fs::copy_options::recursive, ec);
    if (ec) return "cannot copy the tuning to " + folder.string() + ": " + ec.message();
    std::ifstream in(folder / sweep.file);
    nlohmann::json tuning = nlohmann::json::parse(in, nullptr, false);
    // Closed before the same file is opened for writing, which empties it.
    in.close();
    tuning[sweep.key] = value;
    std::ofstream out(folder / sweep.file, std::ios::trunc);
    out << tuning.dump(2) << "\n";
    // The flush comes before the answer, so a full disk is reported here and not found later by a
    // battle.
    return out.flush() ? "" : "cannot write " + (folder / sweep.file).string();
}

// The long table an earlier table names, found where it was written or beside the table; a
// missing one only leaves the plot without its per-minute charts. Empty unless it is damaged.
std::string MinutesOf(const std::string& table, const std::map<std::string, std::string>& metadata,
                      std::vector<SimRow>& rows) {
    const auto named = metadata.find("minutes");
    if (named == metadata.end()) return "";
    std::error_code ec;
    // The name is first tried as written, which for a relative one means from the current folder,
    // and then by its file name next to the table, which helps when both were moved together.
    fs::path path = named->second;
    if (!fs::is_regular_file(path, ec)) path = fs::path(table).parent_path() / path.filename();
    if (!fs::is_regular_file(path, ec)) {
        std::fprintf(stderr,
                     "merge-defence sim: warning: %s names its minutes %s, which is not there; "
                     "the plot has no per-minute charts for it\n",
                     table.c_str(), named->second.c_str());
        return "";
    }
    return ReadMinutes(path.string(), rows);
}

// This type may be written from a signal handler, and volatile makes the loops read it anew. 0
// means no stop; otherwise it holds the signal's number, which also sets the exit code.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

// Installed without SA_RESTART, so the wait for a battle returns at once on a stop.
void CatchStops() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Ties each flag to a field of the options, so the options must outlive the parse. Checks here
// concern one value alone; what needs a file's contents or another flag is left to CheckOptions.
void AddOptions(CLI::App& app, SimOptions& o) {
    app.name("merge-defence sim");
    app.add_option("--seeds", o.seeds, "Seeds: a count (20), a range (1-100) or a list of them");
    app.add_option("--seconds", o.seconds,
                   "Cap of each run in seconds of real time, played as frames (menus included)")
        ->check(CLI::Range(1.0, 1.0e6));
    // The range starts at 2, which leaves 0 free for BattleRunner to mean that the target is not
    // known yet.
    app.add_option("--until-level", o.untilLevel,
                   "Stop a battle once the menu of this level shows (default: the next level)")
        ->check(CLI::Range(2, 1000000));
    app.add_option("--assets", o.assetsDir, "Folder of the tuning assets to play with")
        ->check(CLI::ExistingDirectory);
    app.add_option("--upgrades", o.upgrades,
                   "Upgrade levels to start with: damage=1 sets a level, damage=+1 adds to the "
                   "save's (with --from-save); the save's other levels stay");
    app.add_option("--csv", o.csvFile, "Write the table here (default: standard output)");
    app.add_option("--minutes", o.minutesFile,
                   "Write one row per battle and minute of battle time here");
    app.add_option(
        "--tables", o.tablesFile,
        "Write the gold sources and sinks and the price-in-seconds-of-income tables here");
    app.add_option("--plot", o.plotFile, "Draw the run as a PNG");
    app.add_option("--compare", o.compareFile,
                   "An earlier table: paired differences by seed, and drawn over this run")
        ->check(CLI::ExistingFile);
    // 0 cannot be typed here, so CheckOptions can take it to mean that no number was given.
    app.add_option("--jobs", o.jobs, "Battles at a time (default: one per core)")
        ->check(CLI::Range(1, 256));
    app.add_option("--from-save", o.fromSave,
                   "Continue from a copy of the save in this folder (never changed)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--level-type", o.levelType, "Level type passed to each battle")
        ->check(CLI::IsMember({"scene", "runner"}));
    app.add_option("--clock", o.clock, "Device clock of each battle at its start");
    app.add_option("--policy", o.policy,
                   "How the automatic player spends: default, saver (upgrades first), rusher "
                   "(turrets first) or best-return (the purchase that pays back soonest)")
        ->check(CLI::IsMember({"default", "saver", "rusher", "best-return"}));
    app.add_option("--set", o.sweep,
                   "Sweep a tuning number: key=from..to:steps (level1.key for level 1's tuning)");
    app.add_option("--replot", o.replotFile,
                   "Play nothing: draw --plot from this earlier table (and --compare)")
        ->check(CLI::ExistingFile);
    app.add_option("--stuck-after", o.stuckAfter,
                   "Battle seconds of taps that change nothing that mark a battle stuck")
        ->check(CLI::Range(1.0, 1.0e6));
}

// A table and its minutes file, read back; empty, else what is wrong with them.
std::string ReadTable(const std::string& file, CsvReadResult& table) {
    // The table comes first because its metadata names the minutes file and its rows are handed on
    // to receive the minutes.
    table = ReadCsv(file);
    if (!table.error.empty()) return table.error;
    return MinutesOf(file, table.metadata, table.rows);
}

// --replot: plays nothing, draws an earlier table (one run per step of a sweep) and --compare.
int Replot(const SimOptions& o, const std::vector<SimRow>& compared) {
    if (o.plotFile.empty()) return Refuse("--replot needs --plot");
    CsvReadResult table;
    if (std::string problem = ReadTable(o.replotFile, table); !problem.empty()) {
        return Refuse("--replot: " + problem);
    }
    // The plot has one target level, taken from the first row; an empty table falls back to 2.
    const int level = table.rows.empty() ? 2 : table.rows.front().targetLevel;
    std::vector<SimPlotRun> runs;
    for (const SimRow& row : table.rows) {
        const std::string title =
            row.setting.empty() ? fs::path(o.replotFile).filename().string() : row.setting;
        // Only neighbouring rows with the same title join a run, which fits tables written setting
        // by setting. A row without a setting takes the file's name as title.
        if (runs.empty() || runs.back().title != title) runs.push_back({title, {}});
        runs.back().rows.push_back(row);
    }
    if (!o.compareFile.empty()) {
        // Added last, after every run of the table itself.
        runs.push_back({fs::path(o.compareFile).filename().string(), compared});
    }
    if (std::string problem = DrawSimPlot(runs, level, o.plotFile); !problem.empty()) {
        return SimFailure(problem);
    }
    return 0;
}

// One setting without a sweep; with one, a tuning folder per step under `work`. Empty, else
// why a folder could not be made.
std::string MakeSettings(const SimOptions& o, const std::optional<Sweep>& sweep,
                         const fs::path& assets, const fs::path& work,
                         std::vector<Setting>& settings) {
    // The only setting without a sweep: an empty label and the folder as typed, which may be empty
    // too. Spawn then passes no folder on.
    settings = {{"", o.assetsDir}};
    if (!sweep) return "";
    settings.clear();
    for (size_t i = 0; i < sweep->values.size(); ++i) {
        std::ostringstream label;
        // The stream's default precision keeps the label short, such as
        // "turretCostCoefficient=1.05"; the value written to the tuning file is not rounded by it.
        label << sweep->key << "=" << sweep->values[i];
        const fs::path folder = work / ("tuning-" + std::to_string(i));
        if (std::string problem = MakeSweepFolder(assets, *sweep, sweep->values[i], folder);
            !problem.empty()) {
            return problem;
        }
        settings.push_back({label.str(), folder.string()});
    }
    return "";
}

// Lists all seeds for the first setting, then all for the next, so rows of one setting stay
// together in the table and Replot can group them.
std::vector<Battle> PlanBattles(const std::vector<Setting>& settings,
                                const std::vector<unsigned long long>& seeds,
                                const fs::path& work) {
    std::vector<Battle> battles;
    for (size_t s = 0; s < settings.size(); ++s) {
        for (unsigned long long seed : seeds) {
            Battle b;
            b.seed = seed;
            b.setting = s;
            // The running number keeps folders apart when a seed comes back under another setting
            // or twice in the list. With 2 settings and seeds 1 to 3, the fourth battle gets
            // "battle-3-seed-1".
            b.folder = work / ("battle-" + std::to_string(battles.size()) + "-seed-" +
                               std::to_string(seed));
            battles.push_back(std::move(b));
        }
    }
    return battles;
}

// The battles played `o.jobs` at a time, each on its own copy of the prepared save.
class BattleRunner {
public:
    // Keeps references to everything it is given, so the arguments must live until PlayAll
    // returns, and the list of battles must not change size meanwhile. The job count has to be at
    // least 1, which CheckOptions sees to.
    BattleRunner(const SimOptions& o, const std::vector<Setting>& settings,
                 const std::vector<int>& startLevels, const fs::path& prepared,
                 std::vector<Battle>& battles)
        : _o(o),
          _settings(settings),
          _startLevels(startLevels),
          _prepared(prepared),
          _battles(battles),
          _progress(battles.size()),
          _targetLevel(o.untilLevel ? *o.untilLevel : 0) {}

    // Plays every battle (or until a stop signal); returns the level the rows' minutes count
    // to: --until-level, else the one after the start's, which the first report tells.
    int PlayAll() {
        // Each round fills the free places and then sleeps until one child ends, so a slow battle
        // does not hold up the others.
        while (_finished < _battles.size() && gStopSignal == 0) {
            StartWhileRoom();
            // Reached when none of the remaining battles could start. They already count as
            // finished, so the loop's test ends it.
            if (_running == 0) continue;
            int status = 0;
            const pid_t pid = waitpid(-1, &status, 0);
            if (pid < 0) {
                // A signal interrupted the wait: going round again tests gStopSignal before
                // anything new starts.
                if (errno == EINTR) continue;
                break;
            }
            Finish(pid, status);
        }
        if (gStopSignal != 0) StopRunning();
        return _targetLevel;
    }

private:
    void StartWhileRoom() {
        while (_running < static_cast<size_t>(_o.jobs) && _next < _battles.size() &&
               gStopSignal == 0) {
            // Moves on before the start is tried, so a battle that cannot start is not tried
            // again.
            Battle& b = _battles[_next++];
            const fs::path save = b.folder / "save";
            std::error_code ec;
            fs::create_directories(b.folder, ec);
            // Each battle plays on its own copy, since the game writes to its save folder and
            // several run at once.
            fs::copy(_prepared, save, fs::copy_options::recursive, ec);
            if (ec || !Spawn(_o, _settings[b.setting], save, b)) {
                // Spawn sets its own problem text; an empty one means that the copy failed before
                // it.
                if (b.problem.empty()) b.problem = "cannot copy the start save: " + ec.message();
                b.done = true;
                // Counted as finished without having taken a place, so the loop goes straight on
                // to the next battle.
                _progress.Done(b, ++_finished);
                continue;
            }
            ++_running;
        }
    }

    // Records the end of one child, frees its place and reads its files. A pid that belongs to no
    // open battle changes nothing.
    void Finish(pid_t pid, int status) {
        for (Battle& b : _battles) {
            // The system may give a finished child's pid to a later one, so battles already done
            // are passed over.
            if (b.pid != pid || b.done) continue;
            // A child ended by a signal gets 128 plus its number, as shells do: signal 9 gives
            // 137, which Collect treats as a failure.
            b.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // Without --until-level the first battle to end sets the target for all of them: a
            // start at level 7 counts to level 8. All start from the same save, so one report is
            // enough.
            if (_targetLevel == 0) _targetLevel = StartLevelOf({b}) + 1;
            Collect(_o, _settings, _startLevels, _targetLevel, b);
            --_running;
            _progress.Done(b, ++_finished);
        }
    }

    // Stopped: end every battle still running and wait for each, so none outlives sim.
    void StopRunning() {
        // All are told to stop before any is waited for, so they shut down side by side instead of
        // one after another.
        for (Battle& b : _battles) {
            if (b.pid > 0 && !b.done) kill(b.pid, SIGTERM);
        }
        for (Battle& b : _battles) {
            if (b.pid <= 0 || b.done) continue;
            int status = 0;
            while (waitpid(b.pid, &status, 0) < 0 && errno == EINTR) {
            }
            b.done = true;
            // RowsOf looks for this exact word to tell a stopped battle from a failed one.
            b.problem = "stopped";
        }
    }

    const SimOptions& _o;
    const std::vector<Setting>& _settings;
    const std::vector<int>& _startLevels;
    const fs::path& _prepared;
    std::vector<Battle>& _battles;
    Progress _progress;
    int _targetLevel;
    size_t _next = 0;
    size_t _running = 0;
    size_t _finished = 0;
};

// What the battles left: the rows of the finished ones, and a line per failed one (a battle
// ended by a stop signal is no failure).
std::vector<SimRow> RowsOf(const std::vector<Battle>& battles, std::string& failures) {
    std::vector<SimRow> rows;
    for (const Battle& b : battles) {
        if (b.row) {
            rows.push_back(*b.row);
        } else if (gStopSignal == 0 || (b.pid > 0 && b.problem != "stopped")) {
            // After a stop, battles that never started and those ended by it are left out; one
            // that had already failed is still named.
            failures += "merge-defence sim: seed " + std::to_string(b.seed) + ": " + b.problem +
                        " (log in " + (b.folder / "log.txt").string() + ")\n";
        }
    }
    return rows;
}

// These pairs go with the table. ReadTable later looks up "minutes" to find the second file, so
// that key has to stay the same. The tuning hash is of the folder before a sweep changes it; the
// changed value is in each row's setting.
SimMetadata MetadataOf(const SimOptions& o, const fs::path& assets, int argc,
                       const char* const* argv, size_t rows, size_t battles) {
    SimMetadata metadata = {{"build", BuildName()},
                            {"tuning", TuningHash(assets)},
                            {"clock", o.clock},
                            {"command", CommandLine(argc, argv)}};
    if (!o.minutesFile.empty()) metadata.emplace_back("minutes", o.minutesFile);
    if (gStopSignal != 0) {
        metadata.emplace_back("stopped", "by signal " + std::to_string(gStopSignal) + " after " +
                                             std::to_string(rows) + " of " +
                                             std::to_string(battles) + " battles");
    }
    return metadata;
}

// The flags a battle needs checked and their defaults filled in; a code to stop with when one
// is wrong.
struct Checked {
    std::vector<unsigned long long> seeds;
    std::vector<SimRow> compared;
    fs::path assets;
    std::optional<std::vector<std::optional<UpgradeChange>>> upgrades;
    std::optional<Sweep> sweep;
};

// Returns an exit code when the call ends here, which includes a successful --replot, and nothing
// when battles should be played.
std::optional<int> CheckOptions(SimOptions& o, Checked& out) {
    std::string error;
    auto seeds = ParseSeeds(o.seeds, error);
    if (!seeds) return Refuse(error);
    out.seeds = std::move(*seeds);
    std::error_code ec;
    if (!o.fromSave.empty() && !fs::is_regular_file(fs::path(o.fromSave) / "save.db", ec)) {
        return Refuse("--from-save: there is no save in " + o.fromSave);
    }
    // Read before the --replot branch, which draws these rows, and before any battle, so a damaged
    // table is found at once and not after a long run.
    if (!o.compareFile.empty()) {
        CsvReadResult other;
        if (std::string problem = ReadTable(o.compareFile, other); !problem.empty()) {
            return Refuse("--compare: " + problem);
        }
        out.compared = std::move(other.rows);
    }
    if (!o.replotFile.empty()) return Replot(o, out.compared);
    out.assets = o.assetsDir.empty() ? DefaultAssetsFolder() : fs::path(o.assetsDir);
    out.upgrades = ParseUpgrades(o.upgrades, out.assets, error);
    if (!out.upgrades) return Refuse(error);
    if (!o.sweep.empty()) {
        out.sweep = ParseSweep(o.sweep, out.assets, error);
        if (!out.sweep) return Refuse(error);
    }
    // A continued save gets a shorter cap, 300 seconds against 3600. Its target level stays unset
    // because the start level is not known yet; a fresh save starts at level 1 and counts to 2.
    if (!o.seconds) o.seconds = o.fromSave.empty() ? 3600.0 : 300.0;
    if (!o.untilLevel && o.fromSave.empty()) o.untilLevel = 2;
    // hardware_concurrency may return 0 when the number of cores is unknown, so at least one job
    // is used.
    if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::nullopt;
}

}  // namespace

// The count is tested first, so a call without arguments never reads past the program's name.
bool IsSimCall(int argc, const char* const* argv) {
    return argc > 1 && std::string_view(argv[1]) == "sim";
}

int RunSimCommand(int argc, const char* const* argv) {
    SimOptions o;
    CLI::App app{"Plays many seeded battles with the automatic player and reports the balance."};
    AddOptions(app, o);
    try {
        // The first argument is passed as the program name, so "sim" itself is not parsed as an
        // option.
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s\n", app.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        return Refuse(std::string(e.what()) + "\nRun merge-defence sim --help for the options.");
    }
    // Every flag is checked here, once, before any battle starts.
    Checked checked;
    if (const std::optional<int> stop = CheckOptions(o, checked)) return *stop;

    // Installed before the temporary folder exists: from here on a stop is only noted, and the
    // code below can still end the children and clear up.
    CatchStops();
    std::string pattern = (fs::temp_directory_path() / "merge-defence-sim-XXXXXX").string();
    // mkdtemp replaces the X characters in the text itself, so the path is taken from it only
    // afterwards.
    if (!mkdtemp(pattern.data())) return SimFailure("no temporary folder");
    const fs::path work = pattern;
    std::error_code ec;
    // For problems before any battle has run, when the folder holds nothing worth keeping.
    auto fail = [&](const std::string& problem) {
        fs::remove_all(work, ec);
        return SimFailure(problem);
    };
    // Every battle starts from the same prepared save, copied before it starts.
    std::vector<int> startLevels;
    const fs::path prepared = work / "start";
    if (std::string problem = PrepareSave(o, *checked.upgrades, prepared, startLevels);
        !problem.empty()) {
        return fail(problem);
    }
    std::vector<Setting> settings;
    if (std::string problem = MakeSettings(o, checked.sweep, checked.assets, work, settings);
        !problem.empty()) {
        return fail(problem);
    }
    std::vector<Battle> battles = PlanBattles(settings, checked.seeds, work);
    int targetLevel = BattleRunner(o, settings, startLevels, prepared, battles).PlayAll();

    std::string failures;
    const std::vector<SimRow> rows = RowsOf(battles, failures);
    // Still 0 only if no target was given and no battle was read to its end. The report needs a
    // level, so it gets 2.
    if (targetLevel == 0) targetLevel = 2;
    SimReport report;
    report.csvFile = o.csvFile;
    report.minutesFile = o.minutesFile;
    report.tablesFile = o.tablesFile;
    report.plotFile = o.plotFile;
    report.compareFile = o.compareFile;
    report.fromSave = !o.fromSave.empty();
    report.stopped = gStopSignal != 0;
    for (const Setting& setting : settings) report.labels.push_back(setting.label);
    report.targetLevel = targetLevel;
    // Written whether or not the run was stopped or some battles failed, so the finished rows are
    // not lost.
    const int code = WriteSimReport(
        report, MetadataOf(o, checked.assets, argc, argv, rows.size(), battles.size()), rows,
        checked.compared);
    if (gStopSignal != 0) {
        fs::remove_all(work, ec);
        std::fprintf(stderr, "merge-defence sim: stopped; %zu finished battles kept in the table\n",
                     rows.size());
        // Gives 130 after Ctrl-C and 143 after SIGTERM, as a shell expects. This comes before the
        // failure check, so a stopped run reports the stop.
        return 128 + gStopSignal;
    }
    if (!failures.empty()) {
        // The temporary folder is left in place on this path, because the messages point to the
        // logs in it.
        std::fputs(failures.c_str(), stderr);
        return 1;
    }
    fs::remove_all(work, ec);
    return code;
}
