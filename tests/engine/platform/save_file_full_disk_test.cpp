// The save on a disk that fills up: a small tmpfs of its own (mounting needs root, as in CI; the
// test says why it skips elsewhere). The game plays on from memory, says so once, leaves nothing
// half-written behind, and writes the whole state as soon as there is room again.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/plain_file.h"
#include "engine/platform/clock.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at, const char* size) : _at(at) {
        fs::create_directories(at);
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            _mounted = true;
        } else {
            problem = std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (_mounted) ::umount(_at.c_str());
    }
    bool Mounted() const { return _mounted; }
    std::string problem;

    // Writes a file until the disk refuses another byte.
    void Fill(const fs::path& filler) const {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
        out.close();
        std::ofstream bytes(filler, std::ios::binary | std::ios::app);
        while (bytes.put('f')) bytes.flush();
    }

private:
    fs::path _at;
    bool _mounted = false;
};

size_t Lines(const test::CapturedLog& log, LogLevel level, const std::string& part) {
    size_t n = 0;
    for (const test::LogLine& line : log.lines) {
        n += line.level == level && line.text.find(part) != std::string::npos;
    }
    return n;
}

struct DiskCase {
    const char* name;
    const char* size;  // 256k: no room for the frame log, every action commits; 2m: it has one
};

class SaveFileFullDiskTest : public ::testing::TestWithParam<DiskCase> {
protected:
    void SetUp() override {
        _previousClock = SetClockService(
            std::make_unique<FakeClock>(*ParseIsoDateTime("2026-06-01T10:00:00").value));
    }
    void TearDown() override { SetClockService(std::move(_previousClock)); }

    test::TempDir dir;

private:
    std::unique_ptr<Clock> _previousClock;
};

TEST_P(SaveFileFullDiskTest, PlayGoesOnFromMemoryAndTheWholeStateIsWrittenWhenRoomReturns) {
    SmallDisk disk(dir / "disk", GetParam().size);
    if (!disk.Mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here: " << disk.problem;
    const fs::path save = dir / "disk" / "save.db";
    const fs::path filler = dir / "disk" / "filler";
    test::CapturedLog log;
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(save);
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        prefs.SetInt("Level", 2);
        prefs.SetFloat("TurretsPurchased", 10.0f);
        ASSERT_TRUE(file->Backup());
        disk.Fill(filler);

        // Frames of play on the full disk, each one action; each half a kilobyte, so the frame
        // log runs past its room and must be folded into the database, which has none.
        const std::string name(500, 'n');
        for (int frame = 1; frame <= 1000; ++frame) {
            prefs.BeginAction();
            prefs.SetFloat("TurretsPurchased", 10.0f + static_cast<float>(frame));
            prefs.SetString("Scratch" + std::to_string(frame % 50), name);
            prefs.EndAction();
        }
        EXPECT_TRUE(file->WritesRefused());
        EXPECT_TRUE(prefs.WritesRefused());
        EXPECT_EQ(prefs.GetFloat("TurretsPurchased", 0.0f), 1010.0f) << "play goes on";
        EXPECT_EQ(Lines(log, LogLevel::Error, "could not write"), 1u) << "said once";
        EXPECT_TRUE(log.Has(LogLevel::Error, "the disk is full"));

        // A backup on the full disk fails and leaves nothing half-made.
        EXPECT_FALSE(file->Backup());
        for (const auto& e : fs::directory_iterator(SaveFile::BackupFolder(save))) {
            EXPECT_EQ(e.path().filename().string().find("partial"), std::string::npos) << e.path();
        }

        fs::remove(filler);
        prefs.BeginAction();  // the next frame, which writes nothing of its own
        prefs.EndAction();
        EXPECT_FALSE(file->WritesRefused());
        EXPECT_EQ(Lines(log, LogLevel::Info, "takes writes again"), 1u);
    }
    // What the next start reads: all of it, the last frame's values.
    std::shared_ptr<SaveFile> file = SaveFile::Open(save);
    ASSERT_NE(file, nullptr);
    SqlitePreferenceStore prefs(file);
    EXPECT_EQ(prefs.GetInt("Level", 1), 2);
    EXPECT_EQ(prefs.GetFloat("TurretsPurchased", 0.0f), 1010.0f);
    EXPECT_EQ(prefs.GetString("Scratch10", "").size(), 500u);
}

// A disk that is full when the game closes keeps what was last saved: never less.
TEST_P(SaveFileFullDiskTest, AGameClosedOnAFullDiskKeepsWhatWasSavedBefore) {
    SmallDisk disk(dir / "disk", GetParam().size);
    if (!disk.Mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here: " << disk.problem;
    const fs::path save = dir / "disk" / "save.db";
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(save);
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        prefs.SetInt("Level", 3);
        prefs.SetFloat("TurretsPurchased", 20.0f);
        disk.Fill(dir / "disk" / "filler");
        const std::string name(500, 'n');
        for (int frame = 1; frame <= 1000; ++frame) {
            prefs.BeginAction();
            prefs.SetString("Scratch" + std::to_string(frame % 50), name);
            prefs.EndAction();
        }
    }
    fs::remove(dir / "disk" / "filler");
    std::shared_ptr<SaveFile> file = SaveFile::Open(save);
    ASSERT_NE(file, nullptr);
    SqlitePreferenceStore prefs(file);
    EXPECT_EQ(prefs.GetInt("Level", 1), 3);
    EXPECT_GE(prefs.GetFloat("TurretsPurchased", 0.0f), 20.0f);
}

// An output file (an export, a dump, a screenshot) on a full disk: the writer says so, the file
// that was there stays whole, and nothing half-written is left beside it.
TEST(PlainFileOnAFullDisk, AFailedWriteKeepsTheOldFileAndLeavesNoStrayOne) {
    test::TempDir dir;
    SmallDisk disk(dir / "disk", "64k");
    if (!disk.Mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here: " << disk.problem;
    const fs::path out = dir / "disk" / "export.json";
    ASSERT_EQ(WritePlainFile(out, "old"), "");
    disk.Fill(dir / "disk" / "filler");
    const std::string problem = WritePlainFile(out, std::string(128 * 1024, 'x'));
    EXPECT_NE(problem.find("the disk is full"), std::string::npos) << problem;
    std::ifstream in(out);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "old");
    for (const auto& e : fs::directory_iterator(dir / "disk")) {
        EXPECT_EQ(e.path().filename().string().find("partial"), std::string::npos) << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, SaveFileFullDiskTest,
                         ::testing::Values(DiskCase{"NoRoomForTheFrameLog", "256k"},
                                           DiskCase{"WithAFrameLog", "2m"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
