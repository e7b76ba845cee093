/*
 * Tests the frame log, a file of small write records kept beside a save, first on its own and then
 * through SaveFile. A FrameRecord gathers writes, Append adds them to the log as one unit, and
 * Read gives back the writes of the records up to the first one that does not hold. The log tests
 * change bytes on disk to see that a bad record ends the reading and leaves the earlier ones
 * standing. The SaveFile tests write between BeginAction and EndAction, copy the files while the
 * save is open, and open the copy as a start after a kill would.
 */
#include "engine/platform/frame_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/clock.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps zero bytes and line ends as they are. A file that cannot be opened reads as an
// empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so a read straight after sees the new
// bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// "key=value" per write, in the order the log gives them.
std::vector<std::string> Describe(const FrameLog::Contents& contents) {
    std::vector<std::string> out;
    for (const LoggedWrite& w : contents.writes) {
        // The number in front is the enum value of the kind, so the expected strings in these
        // tests change if the enum is renumbered. Writes without a key end at the colon, as in
        // "3:" for deleting all preferences.
        std::string text = std::to_string(static_cast<int>(w.kind)) + ":" + w.key;
        if (w.kind == LoggedWrite::Kind::SetPref && w.type == LoggedWrite::Type::Int) {
            text += "=" + std::to_string(w.intValue);
        } else if (w.kind == LoggedWrite::Kind::SetPref && w.type == LoggedWrite::Type::Float) {
            // std::to_string prints six decimals, so 12.5 becomes "12.500000".
            text += "=" + std::to_string(w.floatValue);
        } else if (!w.text.empty()) {
            text += "=" + w.text;
        }
        out.push_back(text);
    }
    return out;
}

// The size passed to Create. The records in the tests that use it fit well inside, so the case of
// outgrowing it has a test of its own with 64.
constexpr std::size_t kReserve = 4096;

TEST(FrameLogTest, EveryKindOfWriteReadsBackInOrder) {
    test::TempDir dir;
    const fs::path path = dir / "save.db-frames";
    auto log = FrameLog::Create(path, kReserve);
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->Empty());
    FrameRecord first;
    first.SetInt("Level", -7);
    first.SetFloat("GoldCurrency", 12.5f);
    // The explicit length keeps the zero byte inside the name, which shows that strings are stored
    // by length and not up to a terminator.
    first.SetString("PlayerName", std::string("Zo\0e", 4));
    first.DeletePref("islot3");
    ASSERT_TRUE(log->Append(first));
    FrameRecord second;
    second.DeleteAllPrefs();
    second.SetSerialized("Upgrades", "[1,0,2]");
    second.DeleteSerialized("Old");
    second.DeleteAllSerialized();
    ASSERT_TRUE(log->Append(second));
    EXPECT_FALSE(log->Empty());

    // The log is still open here, so Read has to find the records without a close having finished
    // the file.
    const FrameLog::Contents contents = FrameLog::Read(path);
    EXPECT_EQ(contents.problem, "");
    // The 17 in the third entry is the 13 characters of "1:PlayerName=" plus the 4 of the name,
    // again because of the zero byte.
    const std::vector<std::string> expected = {"1:Level=-7",
                                               "1:GoldCurrency=12.500000",
                                               std::string("1:PlayerName=Zo\0e", 17),
                                               "2:islot3",
                                               "3:",
                                               "4:Upgrades=[1,0,2]",
                                               "5:Old",
                                               "6:"};
    EXPECT_EQ(Describe(contents), expected);
}

TEST(FrameLogTest, ATornOrDamagedRecordEndsTheLogAndTheOnesBeforeItCount) {
    test::TempDir dir;
    const fs::path path = dir / "save.db-frames";
    std::size_t firstEnd = 0;
    std::size_t secondEnd = 0;
    {
        auto log = FrameLog::Create(path, kReserve);
        ASSERT_NE(log, nullptr);
        FrameRecord record;
        record.SetInt("counter", 1);
        ASSERT_TRUE(log->Append(record));
        // Bytes() after an append is also the file offset where the next record starts; the loops
        // below use it to aim at the second record only.
        firstEnd = log->Bytes();
        // A record keeps its writes after Append, so without Clear the second one would carry the
        // first write again.
        record.Clear();
        record.SetInt("counter", 2);
        record.SetSerialized("progress", "[2]");
        ASSERT_TRUE(log->Append(record));
        secondEnd = log->Bytes();
    }
    const std::string whole = ReadBytes(path);
    // A kill inside the copy of the second record leaves any prefix of it: cut at every byte.
    for (std::size_t cut = firstEnd; cut < secondEnd; ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        std::string torn = whole;
        std::fill(torn.begin() + static_cast<std::ptrdiff_t>(cut),
                  torn.begin() + static_cast<std::ptrdiff_t>(secondEnd), '\0');
        WriteBytes(path, torn);
        EXPECT_EQ(Describe(FrameLog::Read(path)), std::vector<std::string>{"1:counter=1"});
    }
    // One flipped bit anywhere in the second record drops it, never the first.
    for (std::size_t at = firstEnd; at < secondEnd; ++at) {
        std::string damaged = whole;
        // The loop also passes over the four zero bytes of the record's head. FramedRecord below
        // leaves those out of the hash, so the checksum alone cannot catch a change there and the
        // reader has to check them itself.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        WriteBytes(path, damaged);
        EXPECT_EQ(Describe(FrameLog::Read(path)), std::vector<std::string>{"1:counter=1"})
            << "bit flipped at " << at;
    }
}

// A record as the log frames it (length, zeros, FNV-1a over generation, length and bytes), for
// bytes no store would write.
std::string FramedRecord(std::uint64_t generation, const std::string& payload) {
    // The generation goes into the hash but is not stored in the record, so a record only passes
    // in the generation it was written for. Numbers are laid out lowest byte first: a payload of 7
    // bytes starts with 07 00 00 00, then come four zeros, eight hash bytes and the payload, 23
    // bytes in all.
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    };
    for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(generation >> (8 * i)));
    for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(length >> (8 * i)));
    for (const char c : payload) mix(static_cast<unsigned char>(c));
    std::string out;
    auto put = [&out](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(length, 4);
    put(0, 4);
    put(hash, 8);
    return out + payload;
}

TEST(FrameLogTest, ARecordThatPassesItsChecksumButDoesNotReadCountsForNothing) {
    // Each payload reads up to a point and then fails: none of its writes may count.
    const std::string key = std::string("\x01\0\0\0k", 5);  // a one-byte key, "k"
    // A preference payload is a kind byte, the key with its four-byte length, a type byte and the
    // value. In the string case the type is 2 and the length says 9, but only "ab" follows. Pieces
    // holding a zero byte need an explicit length, or the literal would end there.
    const struct {
        const char* what;
        std::string payload;
    } cases[] = {
        {"an unknown kind", std::string("\x07", 1)},
        {"a preference of an unknown type", "\x01" + key + "\x03"},
        {"an int cut short", "\x01" + key + std::string("\0\x01\x02", 3)},
        {"a float cut short", "\x01" + key + std::string("\x01\x01", 2)},
        {"a string longer than the record", "\x01" + key + std::string("\x02\x09\0\0\0ab", 7)},
        {"a serialized value with no text", "\x04" + key},
        {"a key longer than the record", std::string("\x02\x05\0\0\0ab", 7)},
        {"a good write, then a kind of nothing", std::string("\x03", 1) + std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path path = dir / "save.db-frames";
        std::size_t firstEnd = 0;
        {
            auto log = FrameLog::Create(path, kReserve);
            ASSERT_NE(log, nullptr);
            FrameRecord record;
            record.SetInt("counter", 1);
            ASSERT_TRUE(log->Append(record));
            firstEnd = log->Bytes();
        }
        std::string bytes = ReadBytes(path);
        // A newly created log is in generation 1. With another number here the checksum would
        // fail, and the case would test a damaged record instead of an unreadable one.
        const std::string framed = FramedRecord(1, c.payload);
        // Overwrites in place just after the good record, so the file keeps its size.
        bytes.replace(firstEnd, framed.size(), framed);
        WriteBytes(path, bytes);
        const FrameLog::Contents contents = FrameLog::Read(path);
        EXPECT_EQ(Describe(contents), std::vector<std::string>{"1:counter=1"});
        // The checksum held, so this is reported as a problem. In the last case the delete-all in
        // front of the bad kind must not count either, since a record counts whole or not at all.
        EXPECT_EQ(contents.problem, "a record that passes its checksum does not read");
    }
}

TEST(FrameLogTest, AfterAResetOnlyTheNewGenerationsRecordsRead) {
    test::TempDir dir;
    const fs::path path = dir / "save.db-frames";
    auto log = FrameLog::Create(path, kReserve);
    ASSERT_NE(log, nullptr);
    FrameRecord record;
    for (int i = 0; i < 5; ++i) {
        record.Clear();
        record.SetString("long", std::string(40, static_cast<char>('a' + i)));
        ASSERT_TRUE(log->Append(record));
    }
    // The old records need not be wiped to be gone: their checksums took in the earlier generation
    // and no longer match.
    ASSERT_TRUE(log->Reset());
    EXPECT_TRUE(log->Empty());
    EXPECT_TRUE(FrameLog::Read(path).writes.empty());
    // A shorter record over the old ones: what follows it is the old generation's and stays out.
    record.Clear();
    record.SetInt("short", 1);
    ASSERT_TRUE(log->Append(record));
    EXPECT_EQ(Describe(FrameLog::Read(path)), std::vector<std::string>{"1:short=1"});
}

TEST(FrameLogTest, RecordsBeyondTheMappedBytesAreWrittenToTheFile) {
    test::TempDir dir;
    const fs::path path = dir / "save.db-frames";
    // Twenty records need at least 320 bytes for their 16-byte heads alone, so most of them land
    // past the 64 asked for. Read must still give all of them in order.
    auto log = FrameLog::Create(path, 64);
    ASSERT_NE(log, nullptr);
    FrameRecord record;
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        record.Clear();
        record.SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(log->Append(record));
        expected.push_back("1:k" + std::to_string(i) + "=" + std::to_string(i));
    }
    EXPECT_EQ(Describe(FrameLog::Read(path)), expected);
}

TEST(FrameLogTest, AFileThatIsNotALogSaysSo) {
    struct Case {
        const char* name;
        std::string bytes;
        bool newer;
    };
    // A header starts with four letters and a four-byte version, lowest byte first. Version 2
    // counts as newer, while version 0 and foreign bytes are a problem without being newer.
    // SaveFile treats the two outcomes differently, as the last test shows.
    const Case cases[] = {
        {"other bytes", std::string(64, 'x'), false},
        {"a newer log", std::string("MDFL\x02\0\0\0", 8) + std::string(8, '\0'), true},
        {"an unknown version", std::string("MDFL\0\0\0\0", 8) + std::string(8, '\0'), false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "log", c.bytes);
        const FrameLog::Contents contents = FrameLog::Read(dir / "log");
        EXPECT_NE(contents.problem, "");
        EXPECT_EQ(contents.newer, c.newer);
        EXPECT_TRUE(contents.writes.empty());
    }
    // A header cut short was being made: an empty log, no problem.
    WriteBytes(dir / "log", "MDFL\x01");
    EXPECT_EQ(FrameLog::Read(dir / "log").problem, "");
}

// Runs SaveFile on a temporary directory with the clock fixed at one moment. The clock is shared
// by the whole process, so TearDown puts the previous one back for later tests.
class SaveFrameLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousClock = SetClockService(
            std::make_unique<FakeClock>(*ParseIsoDateTime("2026-06-01T10:00:00").value));
    }
    void TearDown() override { SetClockService(std::move(_previousClock)); }

    fs::path SavePath() const { return dir / "save.db"; }
    fs::path LogPath() const { return FrameLog::PathFor(SavePath()); }

    // The save as a kill now would leave it: its files copied aside, opened as a start would.
    void KillCopy(const fs::path& to) const {
        fs::create_directories(to);
        // These are the database, SQLite's write-ahead log and the frame log. SQLite can rebuild
        // its shared-memory file from the write-ahead log, so that one is not needed.
        for (const char* suffix : {"", "-wal", "-frames"}) {
            const fs::path from = fs::path(SavePath()) += suffix;
            // The += adds the suffix to the file name, where / would start a new path part.
            // copy_file fails if the target exists, so each copy needs a fresh directory.
            if (fs::exists(from)) fs::copy_file(from, fs::path(to / "save.db") += suffix);
        }
    }

    test::TempDir dir;

private:
    std::unique_ptr<Clock> _previousClock;
};

TEST_F(SaveFrameLogTest, EndedActionsSurviveAKillAndTheOpenActionDoesNot) {
    std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
    ASSERT_NE(file, nullptr);
    // Without this check the test could pass on a save that does not use the frame log at all.
    ASSERT_TRUE(file->Logging());
    SqlitePreferenceStore prefs(file);
    SqliteSerializationStore store(file);
    for (int frame = 1; frame <= 50; ++frame) {
        file->BeginAction();
        prefs.SetFloat("GoldCurrency", static_cast<float>(frame));
        // Four keys take turns, so each ends with the last frame of its remainder: islot2 with 50,
        // since 50 % 4 is 2, and islot1 with 49.
        prefs.SetInt("islot" + std::to_string(frame % 4), frame);
        if (frame % 10 == 0) store.Save("progress", "[" + std::to_string(frame) + "]");
        if (frame == 30) prefs.DeleteKey("islot1");
        ASSERT_TRUE(file->EndAction());
    }
    file->BeginAction();
    prefs.SetFloat("GoldCurrency", 999.0f);  // this frame has not ended

    // Copied while the action of frame 51 is still open. Its 999 must not show up in the copy,
    // where GoldCurrency stays at the 50 of the last ended action.
    KillCopy(dir / "copy");
    std::shared_ptr<SaveFile> copy = SaveFile::Open(dir / "copy" / "save.db");
    ASSERT_NE(copy, nullptr);
    SqlitePreferenceStore copied(copy);
    SqliteSerializationStore copiedStore(copy);
    EXPECT_EQ(copied.GetFloat("GoldCurrency", 0.0f), 50.0f);
    EXPECT_EQ(copied.GetInt("islot2", 0), 50);
    EXPECT_EQ(copied.GetInt("islot1", 0), 49);  // removed at 30, written again at 33
    EXPECT_EQ(copiedStore.Load("progress"), "[50]");
    // Ends the action left open above before the save goes away.
    file->EndAction();
}

TEST_F(SaveFrameLogTest, TheLogIsFoldedWhenItGrowsAndAtCloseThenRemoved) {
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        // Far more than one fold's worth of frames.
        const std::string name(200, 'n');
        // Each frame logs a name of 200 characters, so the run writes more than 600,000 bytes of
        // records.
        for (int frame = 1; frame <= 3000; ++frame) {
            file->BeginAction();
            prefs.SetInt("frame", frame);
            prefs.SetString("name", name);
            ASSERT_TRUE(file->EndAction());
        }
        // The database alone already holds a fold's frames, not only the first ones.
        KillCopy(dir / "copy");
        // With its log gone, the copy can only show what was folded into the database. The check
        // asks for more than 1000 and not 3000, because the frames since the last fold were in the
        // removed log alone.
        fs::remove(dir / "copy" / "save.db-frames");
        std::shared_ptr<SaveFile> withoutLog = SaveFile::Open(dir / "copy" / "save.db");
        ASSERT_NE(withoutLog, nullptr);
        EXPECT_GT(SqlitePreferenceStore(withoutLog).GetInt("frame", 0), 1000);
    }
    // The block above has ended, so the save is closed. That folds the remaining frames and
    // removes the log, and reopening must then give the very last frame.
    EXPECT_FALSE(fs::exists(LogPath()));
    std::shared_ptr<SaveFile> again = SaveFile::Open(SavePath());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(again).GetInt("frame", 0), 3000);
}

TEST_F(SaveFrameLogTest, ALogThatDoesNotReadIsSetAsideAndANewerOneKeepsTheSaveUnused) {
    { ASSERT_NE(SaveFile::Open(SavePath()), nullptr); }
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
        SqlitePreferenceStore(file).SetInt("Level", 4);
    }
    test::CapturedLog log;
    // The save was closed, so its data is in the database and a log of foreign bytes costs
    // nothing: the open succeeds, warns and still finds Level 4.
    WriteBytes(LogPath(), std::string(100, 'z'));
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(SqlitePreferenceStore(file).GetInt("Level", 0), 4);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "is not a frame log"));
    }
    bool setAside = false;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        // rfind with position 0 can only match at the start, which makes this a prefix test. The
        // rest of the name is left open.
        setAside = setAside ||
                   entry.path().filename().string().rfind("save.db-frames.unreadable-", 0) == 0;
    }
    EXPECT_TRUE(setAside);

    const std::string newer = std::string("MDFL\x07\0\0\0", 8) + std::string(56, '\0');
    WriteBytes(LogPath(), newer);
    SaveOpenReport report;
    // A log from a newer version is treated more strictly than an unreadable one: the open fails
    // with a reason in the report instead of going on without the log, whose writes would be lost.
    EXPECT_EQ(SaveFile::Open(SavePath(), SaveDurability::ProcessCrash, &report), nullptr);
    EXPECT_NE(report.problem.find("newer version"), std::string::npos) << report.problem;
    // The refused log must be left byte for byte as it was, neither renamed nor rewritten, so that
    // a program knowing version 7 can still read it.
    EXPECT_EQ(ReadBytes(LogPath()), newer);
}

}  // namespace
}  // namespace engine
