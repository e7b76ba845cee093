/*
 * Checks the sim command at two levels: the table functions called directly, and whole runs
 * started through Game inside a Scratch directory. The direct tests feed values to Percentile and
 * send rows through CsvHeader, CsvLine and ReadCsv. The run tests that succeed write a CSV, which
 * ReadAll loads and RowsBySeed splits by seed, so rows are compared as text without regard to
 * their order in the file. Refused runs are judged by exit code and message alone.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/sim/sim_table.h"
#include "lab_support.h"

namespace {

using lab_test::Game;
using lab_test::ReadAll;
using lab_test::Scratch;

// Rows of a sim table by seed, the header left out.
std::map<std::string, std::string> RowsBySeed(const std::string& csv) {
    // The key is the text before the first comma, so a row starting "3,scene" is found under "3".
    // A repeated seed overwrites the earlier row, which is why callers also check the number of
    // rows. Each newline ends a row, so no field may contain one.
    std::map<std::string, std::string> rows;
    std::istringstream lines(csv);
    std::string line;
    // Reads the header and drops it; empty text simply gives an empty map.
    std::getline(lines, line);
    while (std::getline(lines, line)) rows[line.substr(0, line.find(','))] = line;
    return rows;
}

TEST(SimTable, PercentilesStepLinearlyBetweenRanks) {
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    // The rank is p / 100 * (n - 1) over the sorted values. Four values at 50 give rank 1.5,
    // halfway between 2 and 3, so 2.5; two values at 90 give 10 + 0.9 * 10 = 19. The second case
    // is unsorted on purpose: read in the given order it would yield 2.
    const Case cases[] = {{{7.0}, 90, 7.0},
                          {{4.0, 1.0, 3.0, 2.0}, 50, 2.5},
                          {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0}, 10, 2.0},
                          {{10.0, 20.0}, 90, 19.0},
                          {{10.0, 20.0}, 0, 10.0},
                          {{10.0, 20.0}, 100, 20.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(*Percentile(c.values, c.p), c.expected) << c.p;
    }
    // With no values there is no percentile, so the result is empty rather than zero, and the band
    // is printed as a word.
    EXPECT_FALSE(Percentile({}, 50));
    EXPECT_EQ(MedianWithBand({}, 1), "none");
}

TEST(SimTable, RowsReadBackAndDamageNamesItsLine) {
    Scratch dir;
    SimRow reached;
    reached.seed = 3;
    reached.levelType = "scene";
    // The comma and the quotes force the writer to quote and escape this field; otherwise it would
    // split into extra columns.
    reached.assets = "/tmp/a, \"b\"";
    reached.minutesToNextLevel = 9.5;
    reached.goldPerMinute = 700.25;
    reached.kills = 12;
    reached.highestTurretLevel = 4;
    reached.startUpgrades = "damage=1";
    reached.goldByMinute = {100.5, 250.0};
    // The second row covers the absent values: no time to the next level and no gold by minute.
    SimRow cut = reached;
    cut.seed = 4;
    cut.minutesToNextLevel.reset();
    cut.goldByMinute.clear();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // ReadCsv opens it.
    std::ofstream(dir / "t.csv") << CsvHeader() << CsvLine(reached) << CsvLine(cut);
    const CsvReadResult read = ReadCsv((dir / "t.csv").string());
    ASSERT_TRUE(read.error.empty()) << read.error;
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].assets, reached.assets);
    EXPECT_EQ(read.rows[0].minutesToNextLevel, 9.5);
    EXPECT_EQ(read.rows[0].goldByMinute, reached.goldByMinute);
    EXPECT_FALSE(read.rows[1].minutesToNextLevel);

    const std::pair<std::string, std::string> damaged[] = {
        {"seed,other\n", "t.csv:1: not a table written by sim"},
        {CsvHeader() + CsvLine(reached) + "5,scene\n", "t.csv:3: 2 fields, expected 14"},
        {CsvHeader() + "x" + CsvLine(reached), "t.csv:2: a number column"},
        {CsvHeader() + "5,\"scene\n", "t.csv:2: a quoted field is not closed"}};
    for (const auto& [text, error] : damaged) {
        std::ofstream(dir / "t.csv", std::ios::trunc) << text;
        const CsvReadResult bad = ReadCsv((dir / "t.csv").string());
        // One damaged line discards the whole table, even when a good row came before it.
        EXPECT_TRUE(bad.rows.empty());
        EXPECT_NE(bad.error.find(error), std::string::npos) << bad.error;
    }
}

TEST(SimRun, ASeedGivesTheSameRowAloneAndAmongOthers) {
    Scratch dir;
    // Seed 3 is played once by itself on one job and once among four seeds on four jobs, so state
    // shared between battles or a dependence on finishing order would show up as a different row.
    const auto alone = Game({"sim", "--seeds", "3-3", "--seconds", "20", "--jobs", "1", "--csv",
                             (dir / "alone.csv").string()},
                            dir.path());
    ASSERT_EQ(alone.code, 0) << alone.output;
    const auto together =
        Game({"sim", "--seeds", "1-4", "--seconds", "20", "--jobs", "4", "--csv",
              (dir / "together.csv").string(), "--plot", (dir / "plot.png").string()},
             dir.path());
    ASSERT_EQ(together.code, 0) << together.output;
    const auto one = RowsBySeed(ReadAll(dir / "alone.csv"));
    const auto four = RowsBySeed(ReadAll(dir / "together.csv"));
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(one.at("3"), four.at("3"));
    EXPECT_NE(four.at("1"), four.at("2")) << "seeds play differently";
    // Twenty seconds do not win a level; the row says so instead of inventing a time.
    EXPECT_NE(one.at("3").find(",scene,default,none,"), std::string::npos) << one.at("3");
    EXPECT_NE(together.output.find("4 battles: minutes to level 2 none in 0 of 4"),
              std::string::npos)
        << together.output;
    EXPECT_GT(std::filesystem::file_size(dir / "plot.png"), 1000u);
}

TEST(SimRun, FromSaveLeavesThePlayersSaveUntouched) {
    Scratch dir;
    const std::filesystem::path save = dir / "player";
    const auto played = Game({"--headless", "--autoplay", "--seconds", "40", "--save-dir",
                              save.string(), "--clock", "2026-06-01T10:00:00"},
                             dir.path());
    ASSERT_EQ(played.code, 0) << played.output;
    // File path to content. Comparing the two maps catches a file that was changed, added or
    // removed; directories themselves are not compared.
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(save)) {
        if (entry.is_regular_file()) before[entry.path().string()] = ReadAll(entry.path());
    }
    // The CSV goes beside the save folder, not into it, so the run's own output cannot upset the
    // comparison.
    const auto whatIf = Game({"sim", "--from-save", save.string(), "--seconds", "15", "--seeds",
                              "2", "--upgrades", "damage=2", "--csv", (dir / "w.csv").string()},
                             dir.path());
    ASSERT_EQ(whatIf.code, 0) << whatIf.output;
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(save)) {
        if (entry.is_regular_file()) after[entry.path().string()] = ReadAll(entry.path());
    }
    EXPECT_EQ(before, after);
    const auto rows = RowsBySeed(ReadAll(dir / "w.csv"));
    // A bare count of 2 stands for seeds 1 and 2.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows.at("1").find(",damage=2,"), std::string::npos) << rows.at("1");
    EXPECT_NE(whatIf.output.find("gold earned"), std::string::npos) << whatIf.output;
}

TEST(SimRun, BadArgumentsAreRefusedInWords) {
    Scratch dir;
    // The folder exists but holds nothing, so the refusal must come from the missing save and not
    // from a missing path.
    std::filesystem::create_directories(dir / "empty");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--seeds", "0"}, "--seeds: '0' is not a count"},
        {{"--seeds", "9-2"}, "--seeds: '9-2'"},
        {{"--seeds", "1-999999999"}, "more than 100000 battles"},
        {{"--upgrades", "luck=1"}, "--upgrades: 'luck=1' is not kind=level"},
        {{"--upgrades", "damage=-1"}, "--upgrades: 'damage=-1'"},
        {{"--from-save", (dir / "empty").string()}, "--from-save: there is no save in"},
        {{"--compare", (dir / "empty").string()}, "--compare"},
        {{"--jobs", "0"}, "--jobs"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sim"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = Game(args, dir.path());
        // Exit code 2 marks a refused command line; the message must also name the option or limit
        // at fault.
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
