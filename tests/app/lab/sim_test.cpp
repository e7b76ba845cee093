/*
 * Tests the sim command, which plays many battles by seed and reports them as a table, a summary
 * and a plot. The SimTable and SimSummary tests build rows and minutes by hand and check the
 * statistics, the wording and the reading back of tables. The SimRun tests start the game program
 * in a scratch folder and read the files and messages it leaves, with RowsBySeed and Column
 * picking cells out of the table text. Long tables of minutes are read after the main table,
 * because ReadMinutes adds its lines to rows that are already there.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <thread>

#include <unistd.h>

#include "app/sim/sim_plot.h"
#include "app/sim/sim_summary.h"
#include "app/sim/sim_table.h"
#include "lab_support.h"

namespace {

using lab_test::Game;
using lab_test::Quote;
using lab_test::ReadAll;
using lab_test::Scratch;

// Data lines of a sim table by seed; comment lines and the header left out.
std::map<std::string, std::string> RowsBySeed(const std::string& csv) {
    // The first field of a line is its seed and serves as the key, kept as text. A seed that
    // occurs more than once keeps its last row, so this suits a table with one row for each seed,
    // not a sweep.
    std::map<std::string, std::string> rows;
    std::istringstream lines(csv);
    std::string line;
    bool header = false;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The first line that is neither empty nor a comment holds the column names and is skipped
        // once; the lines after it are data.
        if (!header) {
            header = true;
            continue;
        }
        rows[line.substr(0, line.find(','))] = line;
    }
    return rows;
}

// The named column of a data line of the table `csv`.
std::string Column(const std::string& csv, const std::string& line, const std::string& name) {
    // Finds a cell by the position of its name in the header, so tests keep working when columns
    // are added or moved. It splits at each comma without regard to quotes, so the cells up to the
    // wanted one must hold no comma, and the line must not be empty.
    std::istringstream lines(csv);
    std::string header;
    // The loop needs no body: it stops with the first line that is not empty or a comment, and
    // that line is the header.
    while (std::getline(lines, header) && (header.empty() || header[0] == '#')) {
    }
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::istringstream h(header);
    std::istringstream v(line);
    for (std::string f; std::getline(h, f, ',');) names.push_back(f);
    for (std::string f; std::getline(v, f, ',');) values.push_back(f);
    // getline gives no field after a final comma: "3,9.5," yields two. The empty last cell is
    // added here, or asking for the last column would report it as missing.
    if (line.back() == ',') values.emplace_back();
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == name) return values[i];
    }
    // The text names the column, so a misspelled name shows in the failure message instead of
    // passing for an empty cell.
    return "<no column " + name + ">";
}

// The rank is p / 100 times one less than the number of values, and a rank between two values is
// interpolated. For 10 and 20 at 90 the rank is 0.9, which gives 19; for four values at 50 it is
// 1.5, halfway between 2 and 3. The values may come unsorted.
TEST(SimTable, PercentilesStepLinearlyBetweenRanks) {
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    const Case cases[] = {{{7.0}, 90, 7.0},
                          {{4.0, 1.0, 3.0, 2.0}, 50, 2.5},
                          {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0}, 10, 2.0},
                          {{10.0, 20.0}, 90, 19.0},
                          {{10.0, 20.0}, 0, 10.0},
                          {{10.0, 20.0}, 100, 20.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(*Percentile(c.values, c.p), c.expected) << c.p;
    }
    // No values means no percentile at all, not zero, and the text form says "none".
    EXPECT_FALSE(Percentile({}, 50));
    EXPECT_EQ(MedianWithBand({}, 1), "none");
}

// Battles that did not finish rank above every finished one instead of dropping out: leaving
// them out made "10.08 in 6 of 10" look like the median of all ten.
TEST(SimTable, MediansCountUnfinishedBattlesAsLongerAndNeedMoreThanHalf) {
    // An empty value stands for a battle that did not finish. With ten values the median has rank
    // 4.5, so it needs the fifth and the sixth: with six finished it is 5.50, with five the sixth
    // is missing and no median is given. The 10th has rank 0.9 and is 1.90 in both cases.
    const std::optional<double> none;
    struct Case {
        std::vector<std::optional<double>> values;
        const char* says;
    };
    const Case cases[] = {
        {{3.0, 1.0, 2.0}, "2.00 (10th 1.20, 90th 2.80) in 3 of 3"},
        // Six of ten: the median sits on finished ones, the 90th does not.
        {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, none, none, none, none},
         "5.50 (10th 1.90, 90th not reached) in 6 of 10 (4 did not finish)"},
        // The six fastest of ten are not the median of ten when four never finished: 5 of 10
        // is not more than half.
        {{1.0, 2.0, 3.0, 4.0, 5.0, none, none, none, none, none},
         "not reached (10th 1.90, 90th not reached) in 5 of 10 (5 did not finish: no median with "
         "half or fewer finished)"},
        {{none, none},
         "not reached (10th not reached, 90th not reached) in 0 of 2 (2 did not finish: no "
         "median with half or fewer finished)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CensoredMedian(c.values, 2), c.says);
}

TEST(SimTable, PairedDifferencesGiveAStudentInterval) {
    // Mean 3, standard deviation sqrt(2.5), t(4) = 2.776: 3 -/+ 1.9629.
    const auto d = PairedDifferences({1.0, 2.0, 3.0, 4.0, 5.0});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pairs, 5u);
    EXPECT_DOUBLE_EQ(d->mean, 3.0);
    EXPECT_NEAR(d->low, 3.0 - 2.776 * std::sqrt(2.5) / std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(d->high, 3.0 + 2.776 * std::sqrt(2.5) / std::sqrt(5.0), 1e-9);
    // Equal differences have no spread, so the interval shrinks to the mean itself.
    const auto same = PairedDifferences({-0.5, -0.5, -0.5});
    ASSERT_TRUE(same);
    EXPECT_DOUBLE_EQ(same->low, -0.5);
    EXPECT_DOUBLE_EQ(same->high, -0.5);
    // One pair has no standard deviation, so there is no interval to give and the result is empty.
    EXPECT_FALSE(PairedDifferences({1.0}));
    EXPECT_EQ(DescribeDifference(d, 2), "+3.00 (95 % CI +1.04 to +4.96, 5 pairs)");
}

// A player that keeps tapping while nothing changes is stuck; one that waits for gold, or whose
// taps change things, is not.
TEST(SimTable, StuckWatchTimesOnlyTapsThatChangeNothing) {
    // One look at the game: the time in seconds, the number of taps so far and a value that
    // changes when the game's state does.
    struct Look {
        double at;
        long actions;
        size_t state;
    };
    struct Case {
        const char* what;
        std::vector<Look> looks;
        double longest;
    };
    // A stretch runs from the first tap that changed nothing to the last such tap seen in the same
    // state. Tapping a slot from second 5 to second 95 gives 90, and the change at 100 ends it. A
    // single lost tap starts and ends at the same moment, so it counts 0 however long the wait
    // after it.
    const Case cases[] = {
        {"waits for gold without tapping", {{0, 0, 1}, {100, 0, 1}, {400, 0, 1}}, 0.0},
        {"every tap buys something", {{0, 0, 1}, {10, 1, 2}, {20, 2, 3}, {30, 3, 4}}, 0.0},
        {"taps a slot again and again",
         {{0, 0, 1}, {5, 1, 1}, {50, 10, 1}, {95, 20, 1}, {100, 21, 2}},
         90.0},
        {"a long wait, then futile taps count from the first tap",
         {{0, 0, 1}, {300, 0, 1}, {310, 1, 1}, {340, 5, 1}},
         30.0},
        {"one lost tap is not a stretch", {{0, 0, 1}, {5, 1, 1}, {200, 1, 1}}, 0.0},
    };
    for (const Case& c : cases) {
        // The watch remembers earlier looks, so each case needs a new one.
        StuckWatch watch;
        for (const Look& l : c.looks) watch.Look(l.at, l.actions, l.state);
        EXPECT_DOUBLE_EQ(watch.longestSeconds(), c.longest) << c.what;
    }
}

// Builds a minute with purchases of the first kind. It is a full 60 seconds unless told otherwise,
// because a shorter minute does not count as whole when windows are formed.
SimMinute MinuteWith(long bought, double seconds = 60.0) {
    SimMinute m;
    m.seconds = seconds;
    m.bought[0] = bought;
    return m;
}

// Each window is ten minutes long, and its result is the minutes divided by the purchases. A
// window without purchases keeps its place in the list with an empty value, and one with fewer
// than ten whole minutes is dropped.
TEST(SimTable, MinutesBetweenPurchasesPerWholeWindow) {
    SimRow row;
    // Window one: 5 purchases in 10 minutes; window two: none; a third, cut short, left out.
    for (int i = 0; i < 10; ++i) row.minutes.push_back(MinuteWith(i % 2));
    for (int i = 0; i < 10; ++i) row.minutes.push_back(MinuteWith(0));
    for (int i = 0; i < 5; ++i) row.minutes.push_back(MinuteWith(3));
    // The second argument is the minute at which the first window starts.
    const auto gaps = MinutesBetweenPurchases(row, 0);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_DOUBLE_EQ(*gaps[0], 2.0);
    EXPECT_FALSE(gaps[1]);
    // From minute 5: minutes 5-14 hold 3 purchases (at 5, 7 and 9).
    EXPECT_DOUBLE_EQ(*MinutesBetweenPurchases(row, 5)[0], 10.0 / 3.0);
    // A partial last minute does not make a window whole.
    row.minutes.resize(20);
    // Minutes 10 to 19 would make a second window, but the last of them is half a minute long, so
    // just the first window remains.
    row.minutes[19].seconds = 30.0;
    EXPECT_EQ(MinutesBetweenPurchases(row, 0).size(), 1u);
}

// The pace is counted per level from the first whole minute of it, so the minute a level began
// in (which still holds the level before's purchases) is left out.
TEST(SimSummary, PurchasePacePerLevelCountsTheLevelsOwnMinutes) {
    SimRow row;
    for (int m = 0; m < 32; ++m) {
        // Four purchases a minute in minutes 0 to 9, one in 10 to 20, two from 21 on. Level 2
        // starts at minute 10, so its windows are 11 to 20 and 21 to 30, and minute 31 is left
        // over.
        SimMinute minute = MinuteWith(m < 10 ? 4 : (m < 21 ? 1 : 2));
        minute.minute = m;
        minute.level = m < 10 ? 1 : 2;
        row.minutes.push_back(minute);
    }
    SimRow slower = row;
    slower.seed = 2;
    // Empties the second window of level 2 in this battle. With two battles counted, one has a
    // pace there and the other has none; half is not enough for a median, which gives the "none
    // bought in most battles" expected below.
    for (int m = 21; m < 31; ++m) slower.minutes[static_cast<size_t>(m)].bought[0] = 0;
    SimRow stuck = slower;
    stuck.seed = 3;
    stuck.stuck = true;  // left out, or the median would be "none bought"
    const std::string pace = PurchasePace({row, slower, stuck}, "");
    // Level 1: 40 purchases in 10 minutes. Level 2 from minute 11: minutes 11-20 hold one a
    // minute; 21-30 two a minute in one battle and none in the other.
    EXPECT_NE(pace.find("level 1: minutes between purchases in its 1 10-minute windows (median "
                        "over battles): slowest 0.25 in minutes 0-10 of the level"),
              std::string::npos)
        << pace;
    EXPECT_NE(pace.find("level 2: minutes between purchases in its 2 10-minute windows (median "
                        "over battles): slowest none bought in most battles in minutes 10-20"),
              std::string::npos)
        << pace;
}

// Two battles differ only in income, so the gold table shows their common figures while prices in
// seconds take the median of both.
TEST(SimSummary, GoldTablesAddUpAndPriceInSecondsOfIncome) {
    SimRow a;
    a.goldEarned = 1000.0;
    a.spent = {400.0, 100.0, 200.0, 0.0};
    SimMinute m;
    m.seconds = 60.0;
    m.income = 120.0;  // 2 gold a second
    m.prices = {30.0, 8.0, 50.0, 70.0};
    // The battle earned 1000 and spent 400 + 100 + 200 = 700, which would leave 300. The 20 beyond
    // that must appear in the table as the start amount, rewards and the rest.
    m.gold = 320.0;  // left: 1000 + 20 at the start - 700
    a.minutes = {m};
    SimRow b = a;
    // At 2 gold a second a price of 30 takes 15 seconds, at 1 gold a second 30 seconds; the median
    // of the two is the 22.5 in the last expected line.
    b.minutes[0].income = 60.0;  // 1 gold a second: twice the seconds
    const std::string tables = Tables({a, b}, {""});
    for (const char* line : {"| kills | +1000 |", "| start amount, rewards and the rest | +20 |",
                             "| turret purchases | -400 |", "| slot purchases | -100 |",
                             "| value_upgrade purchases | -200 |", "| left at the end | 320 |",
                             // medians of 15 and 30, 4 and 8, 25 and 50, 35 and 70 seconds
                             "| 0 | 22.5 | 6.0 | 37.5 | 52.5 |"}) {
        EXPECT_NE(tables.find(line), std::string::npos) << line << "\n" << tables;
    }
}

// Writes a main table and a table of minutes, reads both back, then reads a table with fewer
// columns and several damaged ones. One row has all its values, the other lacks the optional ones.
TEST(SimTable, RowsReadBackTidyAndDamageNamesItsLine) {
    Scratch dir;
    SimRow reached;
    reached.seed = 3;
    reached.levelType = "scene";
    // The comma and the quotes force the writer to quote this field and to escape the quotes
    // inside it. Unquoted, the comma would shift the fields after it.
    reached.assets = "/tmp/a, \"b\"";
    reached.minutesToTarget = 9.5;
    reached.goldPerMinute = 700.25;
    reached.kills = 12;
    reached.highestTurretLevel = 4;
    reached.startUpgrades[1] = 2;
    reached.bought = {5, 1, 2, 3};
    reached.spent = {10.5, 20.0, 30.0, 40.25};
    reached.gemsChange = 25.0;
    SimMinute minute;
    minute.income = 120.5;
    minute.seconds = 17.5;
    reached.minutes = {minute};
    SimRow cut = reached;
    cut.seed = 4;
    cut.minutesToTarget.reset();
    cut.highestTurretLevel.reset();  // a runner battle has no turrets
    cut.stuck = true;
    cut.minutes.clear();
    // The line break in the command must become a space. Otherwise its second half would start a
    // line without #, and a reader would take it for the header.
    const std::string meta = MetadataText({{"build", "0.1 abc"}, {"command", "sim\n--x"}});
    std::ofstream(dir / "t.csv") << meta << CsvHeader() << CsvLine(reached) << CsvLine(cut);
    std::ofstream(dir / "m.csv") << meta << MinutesHeader() << MinutesLines(reached);
    EXPECT_EQ(meta, "# build: 0.1 abc\n# command: sim --x\n");
    // Missing values are empty, never a word in a number column.
    EXPECT_EQ(CsvLine(cut).find("none"), std::string::npos) << CsvLine(cut);
    CsvReadResult read = ReadCsv((dir / "t.csv").string());
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.metadata.at("build"), "0.1 abc");
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].assets, reached.assets);
    EXPECT_EQ(read.rows[0].minutesToTarget, 9.5);
    EXPECT_EQ(read.rows[0].highestTurretLevel, 4);
    EXPECT_EQ(read.rows[0].startUpgrades, reached.startUpgrades);
    EXPECT_EQ(read.rows[0].spent, reached.spent);
    EXPECT_EQ(read.rows[0].gemsChange, 25.0);
    EXPECT_FALSE(read.rows[1].minutesToTarget);
    EXPECT_FALSE(read.rows[1].highestTurretLevel);
    EXPECT_TRUE(read.rows[1].stuck);
    // ReadMinutes returns an empty string on success and fills the minutes of the rows passed in,
    // so the main table has to be read first.
    ASSERT_EQ(ReadMinutes((dir / "m.csv").string(), read.rows), "");
    ASSERT_EQ(read.rows[0].minutes.size(), 1u);
    EXPECT_DOUBLE_EQ(read.rows[0].minutes[0].income, 120.5);
    EXPECT_DOUBLE_EQ(read.rows[0].minutes[0].seconds, 17.5);

    // A table of an earlier build, without the columns added since, reads by name.
    std::ofstream(dir / "old.csv") << "# build: old\nseed,target_level,minutes_to_target,stuck,"
                                      "battle_minutes,gold_per_minute\n3,2,9.5,0,10,700\n";
    const CsvReadResult old = ReadCsv((dir / "old.csv").string());
    ASSERT_EQ(old.error, "");
    ASSERT_EQ(old.rows.size(), 1u);
    EXPECT_EQ(old.rows[0].minutesToTarget, 9.5);
    EXPECT_DOUBLE_EQ(old.rows[0].goldPerMinute, 700.0);
    // A table without a policy column reads as if its battles had used the default policy.
    EXPECT_EQ(old.rows[0].policy, "default");

    const std::string header = CsvHeader();
    // Counted from the header itself, so the message expected for a short line stays right when
    // columns are added.
    const size_t columns = std::count(header.begin(), header.end(), ',') + 1;
    // The short line is number 5 because two metadata lines, the header and one good row come
    // before it. A file with nothing but comments has no line to blame, so its message names the
    // file alone.
    const std::pair<std::string, std::string> damaged[] = {
        {"seed,other\n", "t.csv:1: not a table written by sim (column 'other')"},
        {"seed,stuck\n", "t.csv:1: not a table written by sim (no column 'target_level')"},
        {meta + CsvHeader() + CsvLine(reached) + "5,default\n",
         "t.csv:5: 2 fields, expected " + std::to_string(columns)},
        {CsvHeader() + "x" + CsvLine(reached), "t.csv:2: a number column"},
        {CsvHeader() + "5,\"scene\n", "t.csv:2: a quoted field is not closed"},
        {"# only: comments\n", "t.csv: empty"}};
    for (const auto& [text, error] : damaged) {
        std::ofstream(dir / "t.csv", std::ios::trunc) << text;
        const CsvReadResult bad = ReadCsv((dir / "t.csv").string());
        // An error empties the result: the good row before the short line is not returned either.
        EXPECT_TRUE(bad.rows.empty());
        EXPECT_NE(bad.error.find(error), std::string::npos) << bad.error;
    }
}

// Plays seed 3 by itself and then among four seeds with four jobs, and compares the two rows as
// text. A battle may therefore not depend on its neighbours, on the order in which battles finish
// or on the number of jobs, and no column may hold anything that varies between runs.
TEST(SimRun, ASeedGivesTheSameRowAloneAndAmongOthers) {
    Scratch dir;
    const auto alone = Game({"sim", "--seeds", "3-3", "--seconds", "36", "--jobs", "1", "--csv",
                             (dir / "alone.csv").string()},
                            dir.path());
    ASSERT_EQ(alone.code, 0) << alone.output;
    const auto together =
        Game({"sim", "--seeds", "1-4", "--seconds", "36", "--jobs", "4", "--csv",
              (dir / "together.csv").string(), "--plot", (dir / "plot.png").string()},
             dir.path());
    ASSERT_EQ(together.code, 0) << together.output;
    const std::string fourCsv = ReadAll(dir / "together.csv");
    const auto one = RowsBySeed(ReadAll(dir / "alone.csv"));
    const auto four = RowsBySeed(fourCsv);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(one.at("3"), four.at("3"));
    EXPECT_NE(four.at("1"), four.at("2")) << "seeds play differently";
    // The menu's hub comes first, so 36 seconds hold a short battle that wins no level; the row
    // says so with an empty cell.
    EXPECT_EQ(Column(fourCsv, four.at("3"), "minutes_to_target"), "");
    EXPECT_EQ(Column(fourCsv, four.at("3"), "stuck"), "0");
    // One merge in those seconds: the game shows the turret as level 2 (its data says 1).
    EXPECT_EQ(Column(fourCsv, four.at("3"), "highest_turret_level"), "2");
    for (const char* key : {"# build: ", "# tuning: ", "# clock: 2026-06-01T10:00:00",
                            "# command: merge-defence sim --seeds 1-4"}) {
        EXPECT_NE(fourCsv.find(key), std::string::npos) << key;
    }
    EXPECT_NE(together.output.find("4 battles: battle minutes to level 2 not reached"),
              std::string::npos)
        << together.output;
    // A size above 1000 bytes shows that the file has content; what the picture shows is not
    // checked.
    EXPECT_GT(std::filesystem::file_size(dir / "plot.png"), 1000u);
}

// The table on standard output is only the table: the summary and the progress go elsewhere.
TEST(SimRun, StandardOutputHoldsOnlyTheTable) {
    // The shell sends the two output streams to separate files, so the test can tell which of them
    // each text went to. A count after --seeds means that many battles, where a range such as 3-3
    // names the seeds.
    Scratch dir;
    const std::string command = Quote(MD_GAME_BINARY) + " sim --seeds 2 --seconds 15 > " +
                                Quote((dir / "out.csv").string()) + " 2> " +
                                Quote((dir / "err.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir / "err.txt");
    const std::string table = ReadAll(dir / "out.csv");
    EXPECT_EQ(RowsBySeed(table).size(), 2u) << table;
    EXPECT_EQ(table.find("battles:"), std::string::npos) << table;
    EXPECT_NE(ReadAll(dir / "err.txt").find("2 battles:"), std::string::npos);
    // What came out on standard output must be a complete table by itself: saved to a file, it
    // reads back without an error.
    CsvReadResult read;
    std::ofstream(dir / "copy.csv") << table;
    read = ReadCsv((dir / "copy.csv").string());
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.rows.size(), 2u);
}

// Reaching level 2 is not reaching level 3, which a battle cannot do at all.
TEST(SimRun, UntilLevelCountsReachingThatLevel) {
    Scratch dir;
    const auto run = Game({"sim", "--seeds", "2", "--until-level", "3", "--seconds", "760", "--csv",
                           (dir / "t.csv").string(), "--minutes", (dir / "m.csv").string()},
                          dir.path());
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string csv = ReadAll(dir / "t.csv");
    for (const auto& [seed, line] : RowsBySeed(csv)) {
        EXPECT_EQ(Column(csv, line, "target_level"), "3") << line;
        EXPECT_EQ(Column(csv, line, "minutes_to_target"), "") << line;
    }
    EXPECT_NE(run.output.find("minutes to level 3 not reached"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("in 0 of 2"), std::string::npos) << run.output;
    // The battles did reach level 2: its minutes show in the long table, and the gold of the
    // last, partial minute is kept, so the minutes add up to the gold earned.
    CsvReadResult read = ReadCsv((dir / "t.csv").string());
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(ReadMinutes((dir / "m.csv").string(), read.rows), "");
    // The two tables are checked against each other: the income of all minutes must match the gold
    // earned, and their seconds must match the battle's length. Dropping the last, partial minute
    // would break both sums.
    for (const SimRow& row : read.rows) {
        double income = 0.0;
        double seconds = 0.0;
        bool level2 = false;
        for (const SimMinute& m : row.minutes) {
            income += m.income;
            seconds += m.seconds;
            level2 = level2 || m.level == 2;
        }
        EXPECT_TRUE(level2);
        EXPECT_NEAR(income, row.goldEarned, 0.5);
        EXPECT_NEAR(seconds / 60.0, row.battleMinutes, 1e-6);
    }
}

// Plays a short game for a save, sets known upgrade levels through save export and import, then
// runs sim from that save with different --upgrades. The save must come out of it unchanged.
TEST(SimRun, FromSaveKeepsTheSavesUpgradesAndAddsOnRequest) {
    Scratch dir;
    const std::filesystem::path save = dir / "player";
    const auto played = Game({"--headless", "--autoplay", "--seconds", "40", "--save-dir",
                              save.string(), "--clock", "2026-06-01T10:00:00"},
                             dir.path());
    ASSERT_EQ(played.code, 0) << played.output;
    // The player has damage 3 and health 1.
    ASSERT_EQ(Game({"save", "export", (dir / "doc.json").string(), "--save-dir", save.string()},
                   dir.path())
                  .code,
              0);
    nlohmann::json doc = nlohmann::json::parse(ReadAll(dir / "doc.json"));
    bool found = false;
    for (auto& entry : doc["serialized"]) {
        if (entry["key"] == "UpgradeSaveDataupgradeSaveDataItems") {
            // The value is a string that itself holds JSON, so the list is written as text. Its
            // first two numbers are the health and damage levels, as the start_health and
            // start_damage cells confirm.
            entry["json"] = "[1,3,0,0,0,0,0,0,0,0]";
            found = true;
        }
    }
    // A short game may leave no upgrades entry in the save, so one is added; otherwise the import
    // would not carry the levels the cases expect.
    if (!found) {
        doc["serialized"].push_back(
            {{"key", "UpgradeSaveDataupgradeSaveDataItems"}, {"json", "[1,3,0,0,0,0,0,0,0,0]"}});
    }
    std::ofstream(dir / "doc.json", std::ios::trunc) << doc.dump();
    ASSERT_EQ(Game({"save", "import", (dir / "doc.json").string(), "--save-dir", save.string()},
                   dir.path())
                  .code,
              0);
    // Keeps the content of each file under its path, so the comparison at the end notices a file
    // that was changed, added or removed.
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(save)) {
        if (entry.is_regular_file()) before[entry.path().string()] = ReadAll(entry.path());
    }
    struct Case {
        const char* upgrades;
        const char* health;
        const char* damage;
    };
    // A plus sign adds to the saved level, so damage 3 with +1 is 4; without a sign the level is
    // set, so damage=0 gives 0. Kinds that are not named keep the save's level, which is why
    // damage stays 3 when just the attack speed is given.
    const Case cases[] = {
        {"damage=+1", "1", "4"}, {"attackspeed=2", "1", "3"}, {"damage=0", "1", "0"}};
    for (const Case& c : cases) {
        const auto whatIf = Game({"sim", "--from-save", save.string(), "--seconds", "15", "--seeds",
                                  "1", "--upgrades", c.upgrades, "--csv", (dir / "w.csv").string()},
                                 dir.path());
        ASSERT_EQ(whatIf.code, 0) << whatIf.output;
        const std::string csv = ReadAll(dir / "w.csv");
        const auto rows = RowsBySeed(csv);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(Column(csv, rows.at("1"), "start_health"), c.health) << c.upgrades;
        EXPECT_EQ(Column(csv, rows.at("1"), "start_damage"), c.damage) << c.upgrades;
        EXPECT_NE(whatIf.output.find("gold earned"), std::string::npos) << whatIf.output;
    }
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(save)) {
        if (entry.is_regular_file()) after[entry.path().string()] = ReadAll(entry.path());
    }
    EXPECT_EQ(before, after);
}

// The range 1.0..1.2:2 has two steps, its two ends, and each is played with the same three seeds.
// The summary compares battles of equal seed, hence three pairs from six battles.
TEST(SimRun, ASweepPlaysEveryStepAndPairsItsSeeds) {
    Scratch dir;
    const auto run = Game({"sim", "--seeds", "3", "--seconds", "45", "--set",
                           "level1.turretCostCoefficient=1.0..1.2:2", "--csv",
                           (dir / "s.csv").string(), "--plot", (dir / "s.png").string()},
                          dir.path());
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string csv = ReadAll(dir / "s.csv");
    // The commas on both sides make this a whole cell. Without the one at the end, the row for 1.2
    // would not match either, but a value such as 10 would.
    EXPECT_NE(csv.find(",turretCostCoefficient=1,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",turretCostCoefficient=1.2,"), std::string::npos) << csv;
    EXPECT_NE(run.output.find("turretCostCoefficient=1.2 minus turretCostCoefficient=1: "),
              std::string::npos)
        << run.output;
    // The minus sign is the point: dearer turrets must lower the gold earned in a minute.
    EXPECT_NE(run.output.find("gold per minute -"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3 pairs"), std::string::npos) << run.output;
    // The plot is drawn again from the table alone.
    std::filesystem::remove(dir / "s.png");
    const auto replot =
        Game({"sim", "--replot", (dir / "s.csv").string(), "--plot", (dir / "s.png").string()},
             dir.path());
    EXPECT_EQ(replot.code, 0) << replot.output;
    EXPECT_GT(std::filesystem::file_size(dir / "s.png"), 1000u);
    // Asking for a plot from a table without naming the plot file is a usage error.
    EXPECT_EQ(Game({"sim", "--replot", (dir / "s.csv").string()}, dir.path()).code, 2);
}

// Strong upgrades grow blades over the board's slots; the player's taps on those slots still
// reach them, so even a one-second threshold marks no battle stuck and every one counts.
TEST(SimRun, StrongUpgradesLeaveNoBattleStuck) {
    Scratch dir;
    const auto run =
        Game({"sim", "--seeds", "2", "--upgrades",
              "health=20,damage=20,attackspeed=20,t1=20,t2=20,t3=20,t4=20,t5=20,t6=20,t7=20",
              "--stuck-after", "1", "--csv", (dir / "s.csv").string()},
             dir.path());
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string csv = ReadAll(dir / "s.csv");
    const auto rows = RowsBySeed(csv);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& [seed, line] : rows) {
        // The cell holds minutes, so it is turned into seconds to compare it with the one-second
        // threshold.
        EXPECT_LT(std::stod(Column(csv, line, "stuck_minutes")) * 60.0, 1.0) << line;
        EXPECT_EQ(Column(csv, line, "stuck"), "0") << line;
        EXPECT_NE(Column(csv, line, "minutes_to_target"), "") << "it did reach the level";
    }
    EXPECT_EQ(run.output.find("stuck, left out"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("in 2 of 2"), std::string::npos) << run.output;
}

// A stuck battle is counted apart and left out of the figures, never read as a fast level.
TEST(SimSummary, StuckBattlesAreCountedApart) {
    // Makes gold per minute follow from the minutes, so a row that should be left out would shift
    // that figure as well.
    auto row = [](unsigned long long seed, double minutes, bool stuck) {
        SimRow r;
        r.seed = seed;
        r.minutesToTarget = minutes;
        r.goldPerMinute = 100.0 * minutes;
        r.stuck = stuck;
        return r;
    };
    // The stuck battle has the shortest time. Left out, the median of 10 and 12 is 11; counted,
    // the median of 1, 10 and 12 is 10. The two summaries below tell these apart.
    const std::vector<SimRow> rows = {row(1, 1.0, true), row(2, 10.0, false), row(3, 12.0, false)};
    const std::string apart = Summary(rows, 2, "", false);
    EXPECT_EQ(
        apart.rfind("3 battles (1 stuck, left out below): battle minutes to level 2 11.00 (", 0),
        0u)
        << apart;
    EXPECT_NE(apart.find("in 2 of 2"), std::string::npos) << apart;
    std::vector<SimRow> counted = rows;
    counted[0].stuck = false;
    const std::string all = Summary(counted, 2, "", false);
    EXPECT_EQ(all.rfind("3 battles: battle minutes to level 2 10.00 (", 0), 0u) << all;
    EXPECT_NE(all.find("in 3 of 3"), std::string::npos) << all;
    // Every battle stuck: no figures at all.
    for (SimRow& r : counted) r.stuck = true;
    const std::string none = Summary(counted, 2, "", false);
    EXPECT_NE(none.find("3 battles (3 stuck, left out below)"), std::string::npos) << none;
    EXPECT_NE(none.find("in 0 of 0"), std::string::npos) << none;
}

// The spending policies bound today's player: a saver reaches the level sooner, a rusher buys
// no upgrade while the bench has room and never holds the level's price.
TEST(SimRun, PoliciesSpendDifferently) {
    Scratch dir;
    std::map<std::string, std::string> rows;
    std::map<std::string, std::string> tables;
    for (const char* policy : {"default", "saver", "rusher", "best-return"}) {
        const auto run = Game({"sim", "--seeds", "1", "--seconds", "900", "--policy", policy,
                               "--csv", (dir / "p.csv").string()},
                              dir.path());
        ASSERT_EQ(run.code, 0) << run.output;
        // The next policy writes to the same file, so the text is kept here. The whole table is
        // needed, not just its row, because Column looks names up in the header.
        tables[policy] = ReadAll(dir / "p.csv");
        rows[policy] = RowsBySeed(tables[policy]).at("1");
        EXPECT_EQ(Column(tables[policy], rows[policy], "policy"), policy);
    }
    auto number = [&](const char* policy, const char* column) {
        const std::string text = Column(tables[policy], rows[policy], column);
        // An empty cell means the level was not reached and becomes a very large number. The saver
        // then also counts as sooner when the default player never gets there, but not when
        // neither does.
        return text.empty() ? 1e9 : std::stod(text);
    };
    EXPECT_LT(number("saver", "minutes_to_target"), number("default", "minutes_to_target"));
    EXPECT_EQ(number("rusher", "value_upgrades_bought"), 0.0);
    EXPECT_EQ(Column(tables["rusher"], rows["rusher"], "minutes_to_target"), "");
    EXPECT_GT(number("best-return", "value_upgrades_bought"), 0.0);
    EXPECT_NE(rows["best-return"], rows["default"]);
}

// Every flag is checked before a battle starts; a wrong one starts none.
TEST(SimRun, BadArgumentsAreRefusedInWordsBeforeAnyBattle) {
    Scratch dir;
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
        {{"--upgrades", "damage=+x"}, "--upgrades: 'damage=+x'"},
        {{"--from-save", (dir / "empty").string()}, "--from-save: there is no save in"},
        {{"--compare", (dir / "empty").string()}, "--compare"},
        {{"--jobs", "0"}, "--jobs"},
        {{"--level-type", "foo"}, "--level-type: foo not in {scene,runner}"},
        {{"--policy", "greedy"}, "--policy"},
        {{"--set", "turretCostCoefficient=1..2"}, "is not key=from..to:steps"},
        {{"--set", "luck=1..2:3"}, "game_settings.json has no number 'luck'"},
        {{"--replot", (dir / "empty").string()}, "--replot"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sim", "--seconds", "20"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Temporary files go to the scratch folder of this test.
        const auto run = Game(args, dir.path(), "TMPDIR=" + Quote(dir.path().string()));
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // "sim: 1/" is the progress text after the first finished battle, so its absence shows
        // that the arguments were refused first.
        EXPECT_EQ(run.output.find("sim: 1/"), std::string::npos) << "a battle ran: " << c.says;
    }
}

// A stop ends every battle, keeps the finished rows and leaves no folder behind.
TEST(SimRun, AStopEndsTheBattlesAndKeepsTheFinishedRows) {
    // Both signals must end sim in the same way. Each round has its own scratch folder, so files
    // of the first cannot satisfy the checks of the second.
    for (int signal : {SIGTERM, SIGINT}) {
        Scratch dir;
        std::filesystem::create_directories(dir / "tmp");
        // The shell starts sim in the background, writes its process id to a file, waits for it
        // and writes its exit status to another. A shell without job control starts background
        // commands with SIGINT ignored, so the second round works only if the game sets its own
        // handler.
        const std::string command =
            "TMPDIR=" + Quote((dir / "tmp").string()) + " " + Quote(MD_GAME_BINARY) +
            " sim --seeds 1-400 --seconds 20 --jobs 2 --csv " + Quote((dir / "t.csv").string()) +
            " > " + Quote((dir / "out.txt").string()) + " 2>&1 & echo $! > " +
            Quote((dir / "pid").string()) + "; wait $!; echo $? > " +
            Quote((dir / "code").string());
        // std::system returns when sim has ended, so it runs on a second thread while this one
        // watches the progress.
        std::thread shell([&] { std::system(command.c_str()); });
        // Wait for a few battles to finish, then stop.
        for (int i = 0; i < 600 && ReadAll(dir / "out.txt").find("sim: 3/") == std::string::npos;
             ++i) {
            // 600 rounds of 50 milliseconds limit the wait to 30 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const pid_t pid = std::atoi(ReadAll(dir / "pid").c_str());
        ASSERT_GT(pid, 0);
        kill(pid, signal);
        shell.join();
        // 128 plus the signal number is how a shell reports a command ended by a signal, and
        // scripts that call sim can rely on it.
        EXPECT_EQ(std::atoi(ReadAll(dir / "code").c_str()), 128 + signal)
            << ReadAll(dir / "out.txt");
        const std::string csv = ReadAll(dir / "t.csv");
        EXPECT_GE(RowsBySeed(csv).size(), 3u) << csv;
        // Fewer rows than seeds shows that the signal cut the run short and that it had not simply
        // finished.
        EXPECT_LT(RowsBySeed(csv).size(), 400u);
        EXPECT_NE(csv.find("# stopped: by signal"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << "the temporary folder stays";
        // No battle process outlives sim: none runs with a save in the scratch folder.
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            // On Linux, cmdline holds the arguments of a process, so one whose arguments name a
            // path in this round's temporary folder is found here.
            const std::string cmdline = ReadAll(entry.path() / "cmdline");
            EXPECT_EQ(cmdline.find((dir / "tmp").string()), std::string::npos)
                << entry.path() << " still runs";
        }
    }
}

}  // namespace
