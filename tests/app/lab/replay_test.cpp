/*
 * Checks that a game session can be recorded as text and played back to the same state. The first
 * group of tests stays with the text: entries and headers are written by ReplayEntryText and
 * ReplayHeaderText, read by ParseReplay and compared, or damaged text is read for its error
 * message. The second group runs the game program: ExpectReplayMatches records a run with a state
 * dump, plays the recording and compares the two dumps. Tests that alter a recording call that
 * helper first, because they read the run.replay and recorded.json it leaves in the scratch
 * folder.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/replay/replay.h"
#include "lab_support.h"

namespace {

using lab_test::Game;
using lab_test::ReadAll;
using lab_test::Scratch;

// The header of the replays the first shipped build wrote, before text edits, lost focus, the
// level type and the hand were recorded.
const std::string kFormat1Header =
    "merge-defence replay 1\nbuild test\nseed 4\ndt 0.016666666666666666\n"
    "clock 2026-06-01T10:00:00\nclock-speed 1\nlanguage de\noffline 0\ndebug 0\nassets -\n"
    "screen 540 960 160\nsave fresh\n";
const std::string kHeader =
    "merge-defence replay 2\nbuild test\nseed 4\ndt 0.016666666666666666\n"
    "clock 2026-06-01T10:00:00\nclock-speed 1\nlanguage de\noffline 0\ndebug 0\nassets -\n"
    "screen 540 960 160\nlevel-type runner\nshow-hand 1\nsave fresh\n";

// Writes one entry for each of four kinds behind a fixed header and compares what comes back with
// plain equality, not a tolerance. The first two entries share frame 12, so a frame number may
// repeat; it just may not go back.
TEST(ReplayText, EntriesReadBackExactly) {
    ReplayEntry feed;
    feed.frame = 12;
    feed.fed.down = true;
    feed.fed.pressed = true;
    // Neither number has an exact binary form, so the text must carry enough digits to give back
    // the same float. A writer that rounded to a few decimals would fail the comparison of the
    // whole feed below.
    feed.fed.position = {129.24628f, 0.1f};
    feed.fed.keys[static_cast<size_t>(engine::Key::Escape)] = true;
    feed.fed.keys[static_cast<size_t>(engine::Key::F2)] = true;
    ReplayEntry dt;
    dt.frame = 12;
    dt.kind = ReplayEntry::Kind::Dt;
    dt.dt = 0.017123456f;
    ReplayEntry screen;
    screen.frame = 30;
    screen.kind = ReplayEntry::Kind::Screen;
    screen.screen = {600, 1000, 96.5f};
    ReplayEntry action;
    action.frame = 31;
    action.kind = ReplayEntry::Kind::Action;
    action.action = "NextLevel";
    const std::string text = kHeader + ReplayEntryText(feed) + ReplayEntryText(dt) +
                             ReplayEntryText(screen) + ReplayEntryText(action) + "end 40\n";
    const ReplayParseResult parsed = ParseReplay(text, "r.txt");
    ASSERT_TRUE(parsed.replay) << parsed.error;
    const Replay& r = *parsed.replay;
    EXPECT_EQ(r.seed, 4u);
    EXPECT_EQ(r.language, "de");
    // The header writes the step as 0.016666666666666666, which has enough digits to read back as
    // exactly the double 1.0 / 60.0.
    EXPECT_EQ(r.dt, 1.0 / 60.0);
    ASSERT_EQ(r.entries.size(), 4u);
    EXPECT_EQ(r.entries[0].fed, feed.fed);
    EXPECT_EQ(r.entries[1].dt, dt.dt);
    EXPECT_EQ(r.entries[2].screen, screen.screen);
    EXPECT_EQ(r.entries[3].action, "NextLevel");
    // The count comes from the end line, not from the last entry: the last entry is at frame 31,
    // yet 40 frames were played.
    EXPECT_EQ(r.frames, 40);
    EXPECT_EQ(r.levelType, "runner");
    EXPECT_TRUE(r.showHand);
}

// The edits hold what could break a format made of lines and words: a lone space, empty text,
// quotes, backslashes, text that looks like an escape, control characters, a byte that is not
// valid UTF-8 and a leading #. The second half sends header settings through the writer and the
// parser.
TEST(ReplayText, TypedTextKeepsEveryByteAndTheHeaderItsSettings) {
    const std::vector<engine::TextEdit> edits = {
        {engine::TextEdit::Kind::Insert, "Zo\xC3\xAB"},
        {engine::TextEdit::Kind::Insert, " "},
        {engine::TextEdit::Kind::Replace, ""},
        {engine::TextEdit::Kind::Replace, "  \"q\" \\x41 \\\\ tab\tcr\rnl\n\x7f\xff\x01 end "},
        {engine::TextEdit::Kind::Replace, "# not a comment"},
        {engine::TextEdit::Kind::Backspace, ""},
        {engine::TextEdit::Kind::Submit, ""},
    };
    std::string text = kHeader;
    ReplayEntry entry;
    entry.kind = ReplayEntry::Kind::Text;
    for (const engine::TextEdit& edit : edits) {
        entry.edit = edit;
        const std::string line = ReplayEntryText(entry);
        // The first newline must be the last character. The edit with a newline inside its text
        // passes only if that newline is written as an escape; a raw one would be found earlier
        // and would split the entry over two lines.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line for each edit: " << line;
        text += line;
        ++entry.frame;
    }
    // The entry object is used again, so it still holds the last edit; its kind decides what is
    // written. The loop has already moved the frame past the last edit, which keeps the frames in
    // order. No end line follows, and ParseReplay accepts that.
    entry.kind = ReplayEntry::Kind::FocusLost;
    text += ReplayEntryText(entry);
    const ReplayParseResult parsed = ParseReplay(text, "r.txt");
    ASSERT_TRUE(parsed.replay) << parsed.error;
    const Replay& r = *parsed.replay;
    ASSERT_EQ(r.entries.size(), edits.size() + 1);
    for (size_t i = 0; i < edits.size(); ++i) {
        EXPECT_EQ(r.entries[i].kind, ReplayEntry::Kind::Text) << i;
        EXPECT_EQ(r.entries[i].edit, edits[i]) << i;
    }
    EXPECT_EQ(r.entries.back().kind, ReplayEntry::Kind::FocusLost);

    Replay header;
    // An empty level type has to survive too. It is written as a dash, since a header line with
    // nothing after its name would have no word to read.
    for (const auto& [levelType, showHand] :
         {std::pair{"", false}, std::pair{"scene", true}, std::pair{"runner", false}}) {
        header.levelType = levelType;
        header.showHand = showHand;
        // A header with no entries and no end line is a complete input for the parser, so the
        // settings can be tested without a run.
        const ReplayParseResult back = ParseReplay(ReplayHeaderText(header), "h.txt");
        ASSERT_TRUE(back.replay) << back.error;
        EXPECT_EQ(back.replay->levelType, levelType);
        EXPECT_EQ(back.replay->showHand, showHand);
    }
}

// A format 1 header has neither level-type nor show-hand, and reading it must leave those settings
// at an empty string and false instead of failing. The format number itself is kept in the result.
TEST(ReplayText, TheFirstFormatStillReads) {
    const ReplayParseResult parsed = ParseReplay(
        kFormat1Header + "frame 2 feed 1 1 0 0 5 5 P\nframe 3 dt 0.02\nend 9\n", "old.txt");
    ASSERT_TRUE(parsed.replay) << parsed.error;
    EXPECT_EQ(parsed.replay->format, 1);
    EXPECT_EQ(parsed.replay->levelType, "") << "the assets choose, as they did then";
    EXPECT_FALSE(parsed.replay->showHand);
    EXPECT_EQ(parsed.replay->entries.size(), 2u);
}

TEST(ReplayText, AFileWithExtraCarriageReturnsReadsBackTheSameOnceWritten) {
    // A replay passed through an editor that adds a carriage return each time it saves: the
    // build line keeps the rest of its line, so writing it back must not keep any of them.
    Replay replay;
    replay.build = "0.1.0 abc";
    std::string text = ReplayHeaderText(replay);
    size_t at = 0;
    // Puts two carriage returns before each newline. A newline found at position 24 moves to 26,
    // so the search goes on from 27; a smaller step would find the same newline again and never
    // end.
    while ((at = text.find('\n', at)) != std::string::npos) {
        text.insert(at, "\r\r");
        at += 3;
    }
    const ReplayParseResult parsed = ParseReplay(text, "crlf.txt");
    ASSERT_TRUE(parsed.replay) << parsed.error;
    EXPECT_EQ(parsed.replay->build, "0.1.0 abc");
    EXPECT_EQ(ReplayHeaderText(*parsed.replay), ReplayHeaderText(replay));
}

TEST(ReplayText, DamageStopsAtItsLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"not a replay", "hello\n", "r.txt:1: not a replay"},
        {"bad seed", "merge-defence replay 1\nseed x\n", "r.txt:2: expected the seed"},
        {"unknown header", kHeader + "speed 3\n", "r.txt:15: unknown entry 'speed'"},
        {"frames going back", kHeader + "frame 9 dt 0.1\nframe 3 dt 0.1\n",
         "r.txt:16: frame 3 comes after frame 9"},
        {"cut feed", kHeader + "frame 2 feed 1 1 0\n", "r.txt:15: expected cancel"},
        {"flag not 0 or 1", kHeader + "frame 2 feed 1 2 0 0 5 5 -\n",
         "r.txt:15: pressed must be 0 or 1"},
        {"not finite", kHeader + "frame 2 feed 1 1 0 0 nan 5 -\n",
         "r.txt:15: the pointer's x is not"},
        {"unknown key", kHeader + "frame 2 feed 1 1 0 0 5 5 Tab\n", "r.txt:15: unknown key 'Tab'"},
        {"unknown entry", kHeader + "frame 2 jump\n", "r.txt:15: unknown frame entry 'jump'"},
        {"header after frames", kHeader + "frame 2 dt 0.1\nseed 5\n",
         "r.txt:16: 'seed' belongs before the first frame entry"},
        {"after the end", kHeader + "end 10\nframe 11 dt 0.1\n",
         "r.txt:16: nothing may follow the end line"},
        {"end before frames", kHeader + "frame 20 dt 0.1\nend 10\n",
         "r.txt:16: the number of frames played must cover"},
        {"trailing words", kHeader + "frame 2 dt 0.1 0.2\n", "r.txt:15: unexpected '0.2'"},
        {"unknown edit", kHeader + "frame 2 text paste \"a\"\n",
         "r.txt:15: expected insert, replace, backspace or submit, found 'paste'"},
        {"edit without a kind", kHeader + "frame 2 text\n", "r.txt:15: expected insert"},
        {"text without quotes", kHeader + "frame 2 text insert abc\n",
         "r.txt:15: expected the typed text in double quotes"},
        {"text without any", kHeader + "frame 2 text replace\n",
         "r.txt:15: expected the typed text in double quotes"},
        {"quote inside", kHeader + "frame 2 text insert \"a\"b\"\n",
         "r.txt:15: a quote inside the typed text"},
        {"unknown escape", kHeader + "frame 2 text insert \"a\\qb\"\n",
         "r.txt:15: unknown escape \\q"},
        {"short hex escape", kHeader + "frame 2 text insert \"\\x4\"\n",
         "r.txt:15: unknown escape \\x"},
        {"lone backslash", kHeader + "frame 2 text insert \"ab\\\"\n",
         "r.txt:15: the typed text ends in a lone backslash"},
        {"words after backspace", kHeader + "frame 2 text backspace 3\n",
         "r.txt:15: unexpected '3'"},
        {"words after focus-lost", kHeader + "frame 2 focus-lost now\n",
         "r.txt:15: unexpected 'now'"},
        {"level type", "merge-defence replay 2\nlevel-type maze\n",
         "r.txt:2: the level type must be scene, runner or -"},
        {"show-hand", "merge-defence replay 2\nshow-hand yes\n", "r.txt:2: expected show-hand"},
        {"broken save", "merge-defence replay 1\nsave {\"format\":\n", "r.txt:2: the save is not"},
    };
    for (const Case& c : cases) {
        const ReplayParseResult parsed = ParseReplay(c.text, "r.txt");
        EXPECT_FALSE(parsed.replay) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the expected text. The cases can therefore leave out the
        // end of a message, while its file and line must be exact.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.what << ": " << parsed.error;
    }
}

// The format number has to be judged before the lines after it. Otherwise the unknown 'whatever'
// entry would be reported, which tells the player nothing about needing a newer build.
TEST(ReplayText, NewerFormatSaysSoInOneLine) {
    const ReplayParseResult parsed = ParseReplay("merge-defence replay 9\nwhatever 1\n", "r.txt");
    ASSERT_FALSE(parsed.replay);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    EXPECT_NE(parsed.error.find("newer build"), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find("format 9"), std::string::npos) << parsed.error;
}

// Records a run, plays the replay headless in a fresh folder, and compares the two dumps whole.
void ExpectReplayMatches(const Scratch& dir, std::vector<std::string> recordArgs,
                         const std::string& env = "") {
    // These arguments fix the file names the callers rely on: save, run.replay and recorded.json.
    // A test that wants the recording to start from an existing save puts it in the save folder
    // before calling.
    recordArgs.insert(recordArgs.end(), {"--save-dir", (dir / "save").string(), "--record",
                                         (dir / "run.replay").string(), "--dump-state",
                                         (dir / "recorded.json").string()});
    const auto recorded = Game(recordArgs, dir.path(), env);
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    // The playing run gets no seed, clock, script or save folder, so all that shaped the recorded
    // run has to come from the replay. The extra environment goes to the recording alone.
    const auto played = Game({"--headless", "--replay", (dir / "run.replay").string(),
                              "--dump-state", (dir / "played.json").string()},
                             dir.path());
    ASSERT_EQ(played.code, 0) << played.output;
    const std::string a = ReadAll(dir / "recorded.json");
    // Two empty dumps would be equal and prove nothing, so the first must have content before they
    // are compared.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, ReadAll(dir / "played.json"));
}

// Mixes timed taps, drags and named actions, so that both pointer input and actions have to reach
// the replay at the right frames.
TEST(ReplayRun, ScriptedBattleWithActionsReplaysToTheSameDump) {
    Scratch dir;
    {
        // The inner block closes the file, and so writes out its buffer, before the game opens it.
        std::ofstream script(dir / "battle.txt");
        script << "wait 6\naction StartBattle\nwait 5\ntap buyButton\nwait 0.5\ntap buyButton\n"
                  "wait 0.5\ndrag islot0 tslot0 0.3\nwait 0.5\ndrag islot1 tslot0 0.3\nwait 3\n"
                  "action NextLevel\nwait 4\n";
    }
    ExpectReplayMatches(dir, {"--headless", "--seconds", "30", "--seed", "5", "--clock",
                              "2026-06-01T10:00:00", "--script", (dir / "battle.txt").string()});
    const std::string replay = ReadAll(dir / "run.replay");
    EXPECT_NE(replay.find("action NextLevel"), std::string::npos);
    // The run lasts 30 seconds at 60 frames a second, which makes 1800 frames.
    EXPECT_NE(replay.find("end 1800"), std::string::npos);
}

TEST(ReplayRun, ANameTypedIntoTheProfileReplaysToTheSameDump) {
    Scratch dir;
    // The name joins a two-byte character, spaces, quotes, a backslash and a #, each of which
    // could be cut or changed in the script, in the replay or in the dump. The script takes the
    // rest of the line after "type " as the text.
    const std::string name = "Zo\xC3\xAB \"Q\" \\ #1";
    {
        std::ofstream script(dir / "profile.txt");
        script << "wait 6\ntap customizationButton\nwait 0.5\ntap nameButton\nwait 0.5\n"
                  "tap nameField\nwait 0.3\ntype First\nwait 0.3\ntype "
               << name << "\nwait 1\ntap applyButton\nwait 1\n";
    }
    ExpectReplayMatches(dir, {"--headless", "--seconds", "12", "--seed", "3", "--clock",
                              "2026-06-01T10:00:00", "--script", (dir / "profile.txt").string()});
    // With exceptions turned off, broken JSON gives a discarded value. The assertion after it then
    // fails this test with a message instead of an exception.
    const auto dump = nlohmann::json::parse(ReadAll(dir / "recorded.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["profile"]["name"], name) << "the script typed into the field";
    // Typing reaches the replay as a replace edit with the text in quotes. The later name replaces
    // First in the field, but both edits stay in the recording.
    EXPECT_NE(ReadAll(dir / "run.replay").find("text replace \"First\""), std::string::npos);
}

TEST(ReplayRun, ARunnerLevelReplaysToTheSameDump) {
    Scratch dir;
    ExpectReplayMatches(dir, {"--headless", "--autoplay", "--level-type", "runner", "--seconds",
                              "40", "--seed", "6", "--clock", "2026-06-01T10:00:00"});
    const auto dump = nlohmann::json::parse(ReadAll(dir / "played.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_TRUE(dump.contains("runner")) << "the replay played runner levels";
    // The newlines on both sides make this match a whole header line, not part of another one.
    EXPECT_NE(ReadAll(dir / "run.replay").find("\nlevel-type runner\n"), std::string::npos);
}

// Makes a format 1 file out of a fresh recording: changes the format number, takes out the two
// header lines that format lacks, and drops the state hashes. Playing it must still end in the
// recorded state, so the removed parts may not affect how this run plays.
TEST(ReplayRun, AReplayOfTheFirstFormatStillPlays) {
    Scratch dir;
    ExpectReplayMatches(dir, {"--headless", "--autoplay", "--seconds", "15", "--seed", "8",
                              "--clock", "2026-06-01T10:00:00"});
    // The same run as the first format wrote it: no level type, no hand.
    std::string replay = ReadAll(dir / "run.replay");
    ASSERT_EQ(replay.rfind("merge-defence replay 3\n", 0), 0u);
    replay.replace(0, std::string("merge-defence replay 3").size(), "merge-defence replay 1");
    for (const std::string line : {"level-type -\n", "show-hand 0\n"}) {
        // The newline in front ties the match to the start of a line. Erasing from at + 1 leaves
        // that newline in place, so the line before still ends properly.
        const size_t at = replay.find("\n" + line);
        ASSERT_NE(at, std::string::npos) << line;
        replay.erase(at + 1, line.size());
    }
    // Nor state hashes.
    std::string old;
    std::istringstream lines(replay);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" hash ") != std::string::npos) continue;
        // The end line holds the frame count and then a hash. Cutting at the last space turns "end
        // 900 <hash>" into "end 900" for these 15 seconds.
        if (line.rfind("end ", 0) == 0) line = line.substr(0, line.rfind(' '));
        old += line + "\n";
    }
    replay = old;
    std::ofstream(dir / "old.replay") << replay;
    const auto played =
        Game({"--headless", "--replay", (dir / "old.replay").string(), "--save-dir",
              (dir / "old-save").string(), "--dump-state", (dir / "old.json").string()},
             dir.path());
    ASSERT_EQ(played.code, 0) << played.output;
    EXPECT_EQ(ReadAll(dir / "old.json"), ReadAll(dir / "recorded.json"));
}

TEST(ReplayRun, WindowSessionReplaysHeadlessToTheSameDump) {
    // A real window on the display-less video driver: frames last what they took, which the
    // recording keeps. The automatic player touches nothing a fade covers, so the run lasts
    // until the menu is up and its first feature is opened.
    Scratch dir;
    ExpectReplayMatches(dir,
                        {"--autoplay", "--frames", "330", "--seed", "2", "--software-renderer",
                         "--width", "200", "--height", "356"},
                        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    const std::string replay = ReadAll(dir / "run.replay");
    EXPECT_NE(replay.find(" dt "), std::string::npos) << "window frames vary in length";
    EXPECT_NE(replay.find(" feed "), std::string::npos);
}

// The first run fills the same save folder that ExpectReplayMatches passes to the recording, so
// the recording starts from a game in progress. The replay must then carry that save, and its
// header may not say "save fresh".
TEST(ReplayRun, AReplayStartsFromTheSaveItWasRecordedOn) {
    Scratch dir;
    const auto first = Game({"--headless", "--autoplay", "--seconds", "20", "--save-dir",
                             (dir / "save").string(), "--clock", "2026-06-01T10:00:00"},
                            dir.path());
    ASSERT_EQ(first.code, 0) << first.output;
    ExpectReplayMatches(dir, {"--headless", "--autoplay", "--seconds", "10", "--seed", "9",
                              "--clock", "2026-06-01T11:00:00"});
    EXPECT_EQ(ReadAll(dir / "run.replay").find("save fresh"), std::string::npos);
}

TEST(ReplayRun, DamagedOrForeignReplaysStopWithOneLine) {
    Scratch dir;
    {
        std::ofstream(dir / "damaged.replay")
            << kHeader << "frame 3 feed 1 1 0 0 10 10 -\nframe 4 feed 1\n";
        std::ofstream(dir / "newer.replay") << "merge-defence replay 4\n";
        std::ofstream(dir / "action.replay") << kHeader << "frame 3 action Fly\nend 10\n";
    }
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : {Case{"damaged.replay", "damaged.replay:16: expected pressed"},
                          Case{"newer.replay", "made by a newer build"},
                          Case{"action.replay", "frame 3: the game has no action 'Fly'"}}) {
        const auto run = Game({"--headless", "--replay", (dir / c.file).string(), "--dump-state",
                               (dir / "dump.json").string()},
                              dir.path());
        EXPECT_EQ(run.code, 2) << c.file;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // Checked after all three runs: a refused replay must not leave a state dump that could be
    // taken for a result.
    EXPECT_FALSE(std::filesystem::exists(dir / "dump.json"));
}

// A replay checks itself: a file cut short, without its end or with a changed line stops with
// exit code 2 and says why; one from another build plays with a warning.
TEST(ReplayRun, ACutOrChangedReplaySaysSoAndAnotherBuildWarns) {
    Scratch dir;
    ExpectReplayMatches(dir, {"--headless", "--autoplay", "--seconds", "24", "--seed", "4",
                              "--clock", "2026-06-01T10:00:00"});
    const std::string replay = ReadAll(dir / "run.replay");
    std::vector<std::string> lines;
    std::istringstream in(replay);
    // getline drops the newline, so it is put back; joining all the lines then gives the file
    // again, and joining some of them gives a cleanly cut one.
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    size_t hashes = 0;
    for (const std::string& line : lines) hashes += line.find(" hash ") != std::string::npos;
    EXPECT_GE(hashes, 3u) << "a hash every few seconds of game time";
    ASSERT_EQ(lines.back().rfind("end ", 0), 0u);
    auto join = [](const std::vector<std::string>& part) {
        std::string text;
        for (const std::string& l : part) text += l;
        return text;
    };
    // Gives an empty string when the pattern is not in the replay. The check in the loop below
    // then fails, so a pattern that no longer fits cannot pass by playing an unchanged file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = replay;
        const size_t at = text.find(from);
        return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
    };
    // The last character is the newline, so the one before it is the last digit of the end hash.
    // It becomes 0, or 1 if it was 0 already, so the hash is sure to differ.
    std::string endChanged = replay;
    endChanged[endChanged.size() - 2] = endChanged[endChanged.size() - 2] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::string text;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"no end line", join({lines.begin(), lines.end() - 1}), 2,
         "has no end line: the file was cut"},
        {"cut at a line in the middle", join({lines.begin(), lines.begin() + lines.size() / 2}), 2,
         "has no end line"},
        {"another seed", replaced("\nseed 4\n", "\nseed 5\n"), 2, "is not the recorded one"},
        {"a changed end hash", endChanged, 2, "the game's state at the end"},
        {"another build", replaced("\nbuild ", "\nbuild 0.0.1 elsewhere "), 0, "warning: "},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.empty()) << c.what;
        std::ofstream(dir / "changed.replay", std::ios::trunc) << c.text;
        const auto run =
            Game({"--headless", "--replay", (dir / "changed.replay").string()}, dir.path());
        EXPECT_EQ(run.code, c.code) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << "\n" << run.output;
    }
}

}  // namespace
