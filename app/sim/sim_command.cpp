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
#include <sys/wait.h>
#include <unistd.h>

#include "app/assets_folder.h"
#include "app/sim/sim_plot.h"
#include "app/sim/sim_table.h"
#include "engine/core/plain_file.h"
#include "engine/platform/save_exchange.h"
#include "engine/platform/save_file.h"
#include "persistence/currency_save_controller.h"
#include "persistence/upgrade_data.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxSeeds = 100000;
constexpr int kMaxUpgradeLevel = 1000;
constexpr const char* kUpgradesKey = "UpgradeSaveDataupgradeSaveDataItems";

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
};

int Refuse(const std::string& message) {
    std::fprintf(stderr, "merge-defence sim: %s\n", message.c_str());
    return 2;
}

std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

template <typename T>
bool Number(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// "20" (seeds 1 to 20), "5-9", or a comma list of either.
std::optional<std::vector<unsigned long long>> ParseSeeds(const std::string& text,
                                                          std::string& error) {
    std::vector<unsigned long long> seeds;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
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

// "damage=1,attack-speed=2": a kind by its type name or its name in the upgrade table.
std::optional<std::vector<int>> ParseUpgrades(const std::string& text, const fs::path& assets,
                                              std::string& error) {
    std::vector<int> levels(kUpgradeTypeCount, 0);
    if (text.empty()) return levels;
    std::map<std::string, int> kinds;
    for (int i = 0; i < kUpgradeTypeCount; ++i) {
        kinds[Lower(UpgradeTypeName(static_cast<UpgradeType>(i)))] = i;
    }
    if (auto table = LoadUpgradeData(assets)) {
        for (const auto& [type, info] : table.value().upgradeInfos) {
            kinds[Lower(info.name)] = static_cast<int>(type);
        }
    }
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const size_t eq = part.find('=');
        int level = 0;
        const auto kind = kinds.find(Lower(part.substr(0, eq)));
        if (eq == std::string::npos || kind == kinds.end() ||
            !Number(std::string_view(part).substr(eq + 1), level) || level < 0 ||
            level > kMaxUpgradeLevel) {
            std::string known;
            for (const auto& [name, type] : kinds) known += (known.empty() ? "" : ", ") + name;
            error = "--upgrades: '" + part.substr(0, 40) +
                    "' is not kind=level with a level from 0 to " +
                    std::to_string(kMaxUpgradeLevel) + "; the kinds are " + known;
            return std::nullopt;
        }
        levels[static_cast<size_t>(kind->second)] = level;
    }
    return levels;
}

std::string DescribeUpgrades(const std::vector<int>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] == 0) continue;
        text += (text.empty() ? "" : " ") + Lower(UpgradeTypeName(static_cast<UpgradeType>(i))) +
                "=" + std::to_string(levels[i]);
    }
    return text.empty() ? "none" : text;
}

// The save a battle starts from: a copy of the player's (gold back to nothing, so the start pays
// the start amount as a real start does), or a fresh one; with the upgrade levels asked for.
// Empty on success, else the reason. The player's folder is only read.
std::string PrepareSave(const SimOptions& options, const std::vector<int>& upgrades,
                        bool upgradesGiven, const fs::path& folder, std::vector<int>& startLevels) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot make " + folder.string() + ": " + ec.message();
    startLevels = upgrades;
    if (options.fromSave.empty() && !upgradesGiven) return "";
    if (!options.fromSave.empty()) {
        const fs::path source = fs::path(options.fromSave) / "save.db";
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
    if (!options.fromSave.empty() && (report.movedAside || report.restoredFrom)) {
        return "the save in " + options.fromSave + " does not open cleanly (" + report.problem +
               "); start the game on it once first";
    }
    std::vector<std::string> skipped;
    nlohmann::json document = engine::SaveExchange::Export(*file, skipped);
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
        const nlohmann::json saved = nlohmann::json::parse(entry.value("json", ""), nullptr, false);
        if (!upgradesGiven && saved.is_array()) {
            for (size_t i = 0; i < saved.size() && i < startLevels.size(); ++i) {
                if (saved[i].is_number_integer()) startLevels[i] = saved[i].get<int>();
            }
        }
    }
    serialized.push_back({{"key", kUpgradesKey}, {"json", nlohmann::json(startLevels).dump()}});
    document["serialized"] = serialized;
    const std::string problem = engine::SaveExchange::Import(file, document);
    return problem.empty() ? "" : "cannot prepare the save in " + folder.string() + ": " + problem;
}

struct Battle {
    unsigned long long seed = 0;
    fs::path folder;
    pid_t pid = -1;
    int exitCode = -1;
    bool done = false;
    std::optional<SimRow> row;
    std::string problem;
};

bool Spawn(const SimOptions& options, const fs::path& saveDir, Battle& battle) {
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
                                     (battle.folder / "report.json").string()};
    if (options.seconds) {
        std::ostringstream seconds;
        seconds.precision(17);
        seconds << *options.seconds;
        args.insert(args.end(), {"--seconds", seconds.str()});
    }
    if (options.untilLevel)
        args.insert(args.end(), {"--until-level", std::to_string(*options.untilLevel)});
    if (!options.assetsDir.empty()) args.insert(args.end(), {"--assets", options.assetsDir});
    if (!options.levelType.empty()) args.insert(args.end(), {"--level-type", options.levelType});
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (battle.folder / "log.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int rc = posix_spawn(&battle.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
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

void Collect(const SimOptions& options, const std::vector<int>& startLevels, Battle& battle) {
    battle.done = true;
    std::ifstream in(battle.folder / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    // 1 is a run that ended before --until-level; its report says so with no level time.
    if ((battle.exitCode != 0 && battle.exitCode != 1) || report.is_discarded()) {
        battle.problem = "the game stopped with exit code " + std::to_string(battle.exitCode) +
                         ": " + LastLogLine(battle.folder / "log.txt");
        return;
    }
    SimRow row;
    if (!RowFromReport(report, row, battle.problem)) return;
    row.seed = battle.seed;
    row.levelType = options.levelType.empty() ? "scene" : options.levelType;
    row.assets = options.assetsDir.empty() ? "default" : options.assetsDir;
    row.startUpgrades = DescribeUpgrades(startLevels);
    battle.row = std::move(row);
}

class Progress {
public:
    explicit Progress(size_t total) : _total(total), _terminal(isatty(STDERR_FILENO) == 1) {}
    void Done(const Battle& battle, size_t done) const {
        if (_terminal) {
            constexpr size_t kWidth = 30;
            const size_t filled = _total ? done * kWidth / _total : kWidth;
            std::fprintf(stderr, "\rsim: [%s%s] %zu/%zu battles", std::string(filled, '#').c_str(),
                         std::string(kWidth - filled, '.').c_str(), done, _total);
            if (done == _total) std::fprintf(stderr, "\n");
        } else {
            std::string what = battle.problem;
            if (battle.row) {
                what = battle.row->minutesToNextLevel
                           ? "next level after " + std::to_string(*battle.row->minutesToNextLevel) +
                                 " min"
                           : "next level not reached";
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

std::string Summary(const SimOptions& options, const std::vector<SimRow>& rows, int nextLevel) {
    std::vector<double> minutes;
    std::vector<double> goldRate;
    std::vector<double> gold;
    std::vector<double> kills;
    std::vector<double> highest;
    for (const SimRow& row : rows) {
        if (row.minutesToNextLevel) minutes.push_back(*row.minutesToNextLevel);
        goldRate.push_back(row.goldPerMinute);
        gold.push_back(row.goldEarned);
        kills.push_back(static_cast<double>(row.kills));
        highest.push_back(row.highestTurretLevel);
    }
    std::ostringstream out;
    out << rows.size() << " battles: ";
    if (!options.fromSave.empty()) {
        out << "gold earned " << MedianWithBand(gold, 0) << ", kills " << MedianWithBand(kills, 0)
            << ", highest turret level " << MedianWithBand(highest, 0) << ", ";
    }
    out << "minutes to level " << nextLevel << " " << MedianWithBand(minutes, 2) << " in "
        << minutes.size() << " of " << rows.size() << "; gold per minute "
        << MedianWithBand(goldRate, 0);
    return out.str();
}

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

}  // namespace

bool IsSimCall(int argc, const char* const* argv) {
    return argc > 1 && std::string_view(argv[1]) == "sim";
}

int RunSimCommand(int argc, const char* const* argv) {
    SimOptions o;
    CLI::App app{"Plays many seeded battles with the automatic player and reports the balance."};
    app.name("merge-defence sim");
    app.add_option("--seeds", o.seeds, "Seeds: a count (20), a range (1-100) or a list of them");
    app.add_option("--seconds", o.seconds, "Game time cap of each battle, seconds")
        ->check(CLI::Range(1.0, 1.0e6));
    app.add_option("--until-level", o.untilLevel,
                   "Stop a battle once the menu of this level shows (default: the next level)")
        ->check(CLI::Range(2, 1000000));
    app.add_option("--assets", o.assetsDir, "Folder of the tuning assets to play with")
        ->check(CLI::ExistingDirectory);
    app.add_option("--upgrades", o.upgrades, "Start with these upgrade levels: damage=1,health=2");
    app.add_option("--csv", o.csvFile, "Write the table here (default: standard output)");
    app.add_option("--plot", o.plotFile, "Draw the run as a PNG");
    app.add_option("--compare", o.compareFile, "Draw this earlier table beside the run")
        ->check(CLI::ExistingFile);
    app.add_option("--jobs", o.jobs, "Battles at a time (default: one per core)")
        ->check(CLI::Range(1, 256));
    app.add_option("--from-save", o.fromSave,
                   "Continue from a copy of the save in this folder (never changed)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--level-type", o.levelType, "Level type passed to each battle");
    app.add_option("--clock", o.clock, "Device clock of each battle at its start");
    try {
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s\n", app.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        return Refuse(std::string(e.what()) + "\nRun merge-defence sim --help for the options.");
    }
    std::string error;
    const auto seeds = ParseSeeds(o.seeds, error);
    if (!seeds) return Refuse(error);
    if (!o.compareFile.empty() && o.plotFile.empty()) return Refuse("--compare needs --plot");
    std::error_code ec;
    if (!o.fromSave.empty() && !fs::is_regular_file(fs::path(o.fromSave) / "save.db", ec)) {
        return Refuse("--from-save: there is no save in " + o.fromSave);
    }
    std::vector<SimRow> compared;
    if (!o.compareFile.empty()) {
        CsvReadResult other = ReadCsv(o.compareFile);
        if (!other.error.empty()) return Refuse("--compare: " + other.error);
        compared = std::move(other.rows);
    }
    fs::path assets = o.assetsDir;
    if (assets.empty()) {
        assets = DefaultAssetsFolder();
    }
    const auto upgrades = ParseUpgrades(o.upgrades, assets, error);
    if (!upgrades) return Refuse(error);
    if (!o.seconds) o.seconds = o.fromSave.empty() ? 3600.0 : 300.0;
    if (!o.untilLevel && o.fromSave.empty()) o.untilLevel = 2;
    if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::string pattern = (fs::temp_directory_path() / "merge-defence-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "merge-defence sim: no temporary folder\n");
        return 1;
    }
    const fs::path work = pattern;
    // Every battle starts from the same prepared save, copied before it starts.
    std::vector<int> startLevels;
    const fs::path prepared = work / "start";
    if (std::string problem = PrepareSave(o, *upgrades, !o.upgrades.empty(), prepared, startLevels);
        !problem.empty()) {
        fs::remove_all(work, ec);
        std::fprintf(stderr, "merge-defence sim: %s\n", problem.c_str());
        return 1;
    }

    std::vector<Battle> battles(seeds->size());
    for (size_t i = 0; i < battles.size(); ++i) {
        battles[i].seed = (*seeds)[i];
        battles[i].folder =
            work / ("seed-" + std::to_string((*seeds)[i]) + "-" + std::to_string(i));
    }
    Progress progress(battles.size());
    size_t next = 0;
    size_t running = 0;
    size_t finished = 0;
    while (finished < battles.size()) {
        while (running < static_cast<size_t>(o.jobs) && next < battles.size()) {
            Battle& b = battles[next++];
            const fs::path save = b.folder / "save";
            fs::create_directories(b.folder, ec);
            fs::copy(prepared, save, fs::copy_options::recursive, ec);
            if (ec || !Spawn(o, save, b)) {
                if (b.problem.empty()) b.problem = "cannot copy the start save: " + ec.message();
                b.done = true;
                progress.Done(b, ++finished);
                continue;
            }
            ++running;
        }
        if (running == 0) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        for (Battle& b : battles) {
            if (b.pid != pid || b.done) continue;
            b.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            Collect(o, startLevels, b);
            --running;
            progress.Done(b, ++finished);
        }
    }

    std::vector<SimRow> rows;
    std::string failures;
    for (const Battle& b : battles) {
        if (b.row) {
            rows.push_back(*b.row);
        } else {
            failures += "merge-defence sim: seed " + std::to_string(b.seed) + ": " + b.problem +
                        " (log in " + (b.folder / "log.txt").string() + ")\n";
        }
    }
    std::string table = CsvHeader();
    for (const SimRow& row : rows) table += CsvLine(row);
    int code = 0;
    if (o.csvFile.empty()) {
        std::fputs(table.c_str(), stdout);
    } else {
        if (const std::string problem = engine::WritePlainFile(o.csvFile, table);
            !problem.empty()) {
            std::fprintf(stderr, "merge-defence sim: cannot write %s: it %s\n", o.csvFile.c_str(),
                         problem.c_str());
            code = 1;
        }
    }
    const int nextLevel = o.untilLevel ? *o.untilLevel : StartLevelOf(battles) + 1;
    std::printf("%s\n", Summary(o, rows, nextLevel).c_str());
    if (!o.plotFile.empty() && !rows.empty()) {
        std::vector<SimPlotRun> runs = {
            {o.csvFile.empty() ? "this run" : fs::path(o.csvFile).filename().string(), rows}};
        if (!o.compareFile.empty()) {
            runs.push_back({fs::path(o.compareFile).filename().string(), compared});
        }
        if (std::string problem = DrawSimPlot(runs, o.plotFile); !problem.empty()) {
            std::fprintf(stderr, "merge-defence sim: %s\n", problem.c_str());
            code = 1;
        }
    }
    if (!failures.empty()) {
        std::fputs(failures.c_str(), stderr);
        return 1;
    }
    fs::remove_all(work, ec);
    return code;
}
