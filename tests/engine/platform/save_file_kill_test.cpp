#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>

#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The child writes the gold balance for the next counter value, then that counter, and reports
// each returned counter setter on the pipe; it never stops by itself.
[[noreturn]] void RunWriter(const fs::path& path, int reportFd) {
    // Opened in the child after the fork, so no SQLite connection or lock is carried over from the
    // parent.
    std::shared_ptr<SaveFile> file = SaveFile::Open(path);
    if (!file) _exit(3);
    SqlitePreferenceStore prefs(file);
    SqliteSerializationStore store(file);
    // Goes on from the stored value, so the counter rises across rounds and the parent can notice
    // a step back.
    int counter = prefs.GetInt("counter", 0);
    for (;;) {
        ++counter;
        // Halves of whole numbers are exact in a float at this size, so the test may compare them
        // with ==. Counter 7 gives 3.5.
        prefs.SetFloat("GoldCurrency", static_cast<float>(counter) * 0.5f);
        prefs.SetInt("counter", counter);
        // Sent only after SetInt has returned, so a reported number is one the save must still
        // hold after the kill.
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
        if (counter % 16 == 0)
            store.Save("progress", std::string("[").append(std::to_string(counter)).append("]"));
    }
}

// Reads whole reports from the pipe until `deadline` (or until EOF when deadline is empty).
void ReadReports(int fd, int& last, std::string& partial,
                 std::optional<std::chrono::steady_clock::time_point> deadline) {
    char buffer[4096];
    for (;;) {
        // A negative timeout lets poll wait without limit, which is what reading until EOF needs.
        int timeoutMs = -1;
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            // The cast cuts off fractions, so less than one millisecond left counts as over and
            // the kill may come slightly early.
            if (left.count() <= 0) return;
            timeoutMs = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, timeoutMs);
        if (ready <= 0) {
            // A signal interrupted the wait. Looping works out the remaining time anew, so the
            // deadline does not move.
            if (ready < 0 && errno == EINTR) continue;
            return;
        }
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;  // EOF: the writer is gone
        partial.append(buffer, static_cast<size_t>(n));
        // Rounds down to whole ints. With 4-byte ints, 10 buffered bytes give 8: the int at offset
        // 4 is the newest report, and the 2 bytes left over wait for the next read.
        size_t whole = partial.size() / sizeof(int) * sizeof(int);
        if (whole >= sizeof(int))
            std::memcpy(&last, partial.data() + whole - sizeof(int), sizeof(int));
        partial.erase(0, whole);
    }
}

// One round: the child runs `child` on the save and reports as it goes; it is killed `after` its
// start; `reported` is the last report that reached the pipe whole. The child must not stop by
// itself.
void KillMidway(void (*child)(const fs::path&, int), const fs::path& path,
                std::chrono::microseconds after, int& reported) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        child(path, fds[1]);
        _exit(5);  // the children never return
    }
    close(fds[1]);
    reported = 0;
    std::string partial;
    ReadReports(fds[0], reported, partial, std::chrono::steady_clock::now() + after);
    kill(pid, SIGKILL);
    ReadReports(fds[0], reported, partial, std::nullopt);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
}

TEST(SaveFileKillTest, KilledWriterNeverLosesAReturnedWriteNorTheFile) {
    test::TempDir dir;
    const fs::path path = dir / "save.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Early rounds kill within the first milliseconds, while the file is still being made.
    std::uniform_int_distribution<int> lateKill(0, 40000);
    std::uniform_int_distribution<int> earlyKill(0, 3000);

    int stored = 0;
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round % 15 == 0) {
            fs::remove(path);
            fs::remove(fs::path(path) += "-wal");
            fs::remove(fs::path(path) += "-shm");
            stored = 0;
        }
        int micros = round % 15 < 3 ? earlyKill(random) : lateKill(random);
        int reported = 0;
        KillMidway(RunWriter, path, std::chrono::microseconds(micros), reported);
        if (HasFatalFailure()) return;

        std::shared_ptr<SaveFile> file = SaveFile::Open(path);
        ASSERT_NE(file, nullptr);
        ASSERT_FALSE(file->MovedAside().has_value()) << "a killed writer left a damaged file";
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        int counter = prefs.GetInt("counter", 0);
        EXPECT_GE(counter, reported);
        EXPECT_GE(counter, stored);
        // The balance goes just before the counter: it is this counter's or the next one's.
        if (prefs.HasKey("GoldCurrency")) {
            float gold = prefs.GetFloat("GoldCurrency", -1.0f);
            EXPECT_TRUE(gold == counter * 0.5f || gold == (counter + 1) * 0.5f)
                << "gold " << gold << " with counter " << counter;
        }
        if (std::optional<std::string> progress = store.Load("progress")) {
            EXPECT_EQ(progress->front(), '[');
        }
        stored = counter;
    }
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
    }
}

// The child makes purchases: each one lowers the gold, counts itself, puts its turret code on a
// bench slot and records the upgrade list, all in one action. After each action it reports its
// number. It never stops by itself.
[[noreturn]] void RunPurchaser(const fs::path& path, int reportFd) {
    std::shared_ptr<SaveFile> file = SaveFile::Open(path);
    if (!file) _exit(3);
    SqlitePreferenceStore prefs(file);
    SqliteSerializationStore store(file);
    // The count of purchases is kept in the save as a float and picked up again by the next
    // round's child.
    int bought = static_cast<int>(prefs.GetFloat("TurretsPurchased", 0.0f));
    for (;;) {
        ++bought;
        prefs.BeginAction();
        prefs.SetFloat("GoldCurrency", 100000.0f - static_cast<float>(bought));
        prefs.SetFloat("TurretsPurchased", static_cast<float>(bought));
        // The slot follows from the number, 7 goes to islot2, so the parent can work out which
        // slot to check.
        prefs.SetInt("islot" + std::to_string(bought % 5), bought);
        store.Save("progress", "[" + std::to_string(bought) + "]");
        prefs.SetInt("lastBought", bought);
        prefs.EndAction();
        // Comes after EndAction, so a reported purchase is a committed one.
        if (write(reportFd, &bought, sizeof bought) != sizeof bought) _exit(4);
    }
}

TEST(SaveFileKillTest, AKilledActionLeavesAllOfItsWritesOrNone) {
    test::TempDir dir;
    const fs::path path = dir / "save.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfter(0, 30000);
    int stored = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reported = 0;
        KillMidway(RunPurchaser, path, std::chrono::microseconds(killAfter(random)), reported);
        if (HasFatalFailure()) return;

        std::shared_ptr<SaveFile> file = SaveFile::Open(path);
        ASSERT_NE(file, nullptr);
        ASSERT_FALSE(file->MovedAside().has_value());
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        const int bought = static_cast<int>(prefs.GetFloat("TurretsPurchased", 0.0f));
        EXPECT_GE(bought, reported);
        EXPECT_GE(bought, stored);
        if (bought > 0) {
            EXPECT_EQ(prefs.GetFloat("GoldCurrency", 0.0f), 100000.0f - static_cast<float>(bought));
            EXPECT_EQ(prefs.GetInt("islot" + std::to_string(bought % 5), -1), bought);
            EXPECT_EQ(store.Load("progress"), "[" + std::to_string(bought) + "]");
            EXPECT_EQ(prefs.GetInt("lastBought", 0), bought);
        }
        stored = bought;
    }
}

// The child plays one short session after another on the same save: it opens it, makes one
// purchase as an action and closes it, then reports the purchase. Kills then land in opens and
// closes too: in the fold of the frame log, the flush of the database's log kept for the next
// session, and the fold of a kept log grown past its bound.
[[noreturn]] void RunSessions(const fs::path& path, int reportFd) {
    for (;;) {
        int bought = 0;
        {
            std::shared_ptr<SaveFile> file = SaveFile::Open(path);
            if (!file) _exit(3);
            SqlitePreferenceStore prefs(file);
            SqliteSerializationStore store(file);
            bought = static_cast<int>(prefs.GetFloat("TurretsPurchased", 0.0f)) + 1;
            prefs.BeginAction();
            prefs.SetFloat("TurretsPurchased", static_cast<float>(bought));
            prefs.SetFloat("GoldCurrency", 100000.0f - static_cast<float>(bought));
            store.Save("progress", "[" + std::to_string(bought) + "]");
            prefs.EndAction();
        }
        if (write(reportFd, &bought, sizeof bought) != sizeof bought) _exit(4);
    }
}

TEST(SaveFileKillTest, AKillAsASessionOpensOrClosesLosesNoClosedSession) {
    test::TempDir dir;
    const fs::path path = dir / "save.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfter(0, 60000);
    int stored = 0;
    int keptLogs = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reported = 0;
        KillMidway(RunSessions, path, std::chrono::microseconds(killAfter(random)), reported);
        if (HasFatalFailure()) return;

        keptLogs += fs::exists(fs::path(path) += "-wal");
        std::shared_ptr<SaveFile> file = SaveFile::Open(path);
        ASSERT_NE(file, nullptr);
        ASSERT_FALSE(file->MovedAside().has_value()) << "a killed session left a damaged file";
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        const int bought = static_cast<int>(prefs.GetFloat("TurretsPurchased", 0.0f));
        EXPECT_GE(bought, reported);
        EXPECT_GE(bought, stored);
        if (bought > 0) {
            EXPECT_EQ(prefs.GetFloat("GoldCurrency", 0.0f), 100000.0f - static_cast<float>(bought));
            EXPECT_EQ(store.Load("progress"), "[" + std::to_string(bought) + "]");
        }
        stored = bought;
    }
    // The rounds met what they are for: sessions that started on a kept log.
    EXPECT_GT(stored, 40);
    EXPECT_GT(keptLogs, 0);
}

}  // namespace
}  // namespace engine
