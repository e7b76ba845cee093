/*
 * Checks that currency balances stay the same in the wallet, in the store and in the announcements
 * when credits, earnings and purchases arrive. Most tests use a scene on an in-memory store that
 * logs written keys, so one action can be compared with its balance, its write and its event.
 * Direct credits and spending act at once, while earnings raised as events wait for the next tick.
 * Two tests use a real save file: one with damaged values, and one where a forked child earns gold
 * until it is killed and the parent compares the file with the balances the child had reported.
 */
#include "persistence/wallet.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/runtime/engine.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"
#include "tests/engine/platform/test_support.h"

namespace {

using Game::CurrencyType;
using Game::EventManager;
using Value = GameEconomyManager::ValueType;

constexpr float kDt = 1.0f / 60.0f;

// An in-memory store that counts the writes of each key.
class CountingStore : public engine::MemoryPreferenceStore {
public:
    // Only float writes are logged. A SetInt, SetString or DeleteKey on this store leaves no entry
    // in the list.
    void SetFloat(const std::string& key, float value) override {
        writes.push_back(key);
        MemoryPreferenceStore::SetFloat(key, value);
    }
    // Keys in write order with repeats kept, so comparing with a one-element vector also catches a
    // second write of the same key.
    std::vector<std::string> writes;
};

// A running scene with a state machine, a battle session's economy and, unless asked not to, a
// wallet.
class WalletTest : public ::testing::Test {
protected:
    void Build(bool withWallet = true) {
        auto counting = std::make_unique<CountingStore>();
        // The raw pointer must be taken before the move. Afterwards the preference system owns the
        // store, and the pointer is good only until TearDown replaces it.
        store = counting.get();
        engine::SetPrefs(std::move(counting));
        // The purchase test depends on these two numbers: the first turret costs 10 and the second
        // 20.
        settings.turretCostBase = 10.0f;
        settings.turretCostCoefficient = 2.0f;
        runtime = std::make_unique<engine::Engine>();
        runtime->world().RegisterScene("Main", [this, withWallet](engine::Scene& scene) {
            auto& manager = scene.CreateGameObject("GameManager").AddComponent<Game::GameManager>();
            // Both settings slots share one object, so the costs do not depend on which slot the
            // manager reads.
            manager.gameSettingslv1 = manager.gameSettingslv2 = &settings;
            economy = &scene.CreateGameObject("Economy").AddComponent<GameEconomyManager>();
            economy->gameManager = &manager;
            if (withWallet) wallet = &scene.CreateGameObject("Wallet").AddComponent<Wallet>();
        });
        runtime->world().LoadScene("Main");
        // One frame runs before the listener is added and the write log is cleared, so neither
        // holds anything from the scene's start.
        runtime->Tick(kDt);
        if (wallet) {
            _handle = wallet->OnBalanceChanged.Subscribe(std::function<void(CurrencyType, float)>(
                [this](CurrencyType type, float balance) { changes.emplace_back(type, balance); }));
        }
        store->writes.clear();
    }
    void TearDown() override {
        // The order matters: unsubscribe while the wallet still exists, then drop the engine with
        // its components, and take the store away last. A test that destroys the wallet itself
        // must null the pointer to skip this line.
        if (wallet) wallet->OnBalanceChanged.Unsubscribe(_handle);
        runtime.reset();
        engine::SetPrefs(nullptr);
    }

    // Reads past the wallet through the save accessor, so a balance that changed only in the
    // wallet's memory would show up as a difference.
    static float Stored(CurrencyType type) {
        return CurrencySaveController::GetCurrentAmount(type);
    }

    Game::GameSettings settings;
    std::unique_ptr<engine::Engine> runtime;
    // Borrowed, like the two component pointers below: the preference system owns the store and
    // the scene owns the components.
    CountingStore* store = nullptr;
    GameEconomyManager* economy = nullptr;
    Wallet* wallet = nullptr;
    std::vector<std::pair<CurrencyType, float>> changes;

private:
    engine::ListenerHandle _handle;
};

TEST_F(WalletTest, CreditsOfEitherSignWriteOnceAndAnnounceTheNewBalance) {
    Build();
    struct Case {
        CurrencyType type;
        float amount;
        float expected;
    };
    // Gold starts at its default of 2, gems at 0; nothing clamps a balance at zero.
    const Case cases[] = {
        {CurrencyType::Gold, 40.0f, 42.0f}, {CurrencyType::Gold, -50.0f, -8.0f},
        {CurrencyType::Gold, 8.0f, 0.0f},   {CurrencyType::Gem, 5.0f, 5.0f},
        {CurrencyType::Gem, -1.5f, 3.5f},   {CurrencyType::Energy, 2.0f, 2.0f},
    };
    // Rows of one currency build on each other: gold goes 2 + 40 = 42, then 42 - 50 = -8, then -8
    // + 8 = 0, so reordering them changes the expected values.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + std::to_string(c.amount));
        store->writes.clear();
        changes.clear();
        wallet->Credit(c.type, c.amount);
        EXPECT_FLOAT_EQ(wallet->Balance(c.type), c.expected);
        EXPECT_FLOAT_EQ(Stored(c.type), c.expected);
        EXPECT_EQ(store->writes, std::vector<std::string>{CurrencySaveController::GetKey(c.type)});
        // An assert, because the lines after it index the first element.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].first, c.type);
        EXPECT_FLOAT_EQ(changes[0].second, c.expected);
    }
    // A value outside the enumeration has no balance and writes nothing.
    store->writes.clear();
    wallet->Credit(static_cast<CurrencyType>(7), 10.0f);
    EXPECT_TRUE(store->writes.empty());
    EXPECT_FLOAT_EQ(wallet->Balance(static_cast<CurrencyType>(7)), 0.0f);
}

TEST_F(WalletTest, ADamagedBalanceReadsAsTheDefaultAndNothingNonFiniteIsStored) {
    std::vector<std::string> warnings;
    // The sink goes in before the damaged file is opened, because text under a number key is
    // already refused at the open and its warning has to be counted too.
    engine::Log::Sink previous =
        engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
        });
    // Written behind the game's back, as a damaged save file holds them: a NaN as text and an
    // infinity as SQLite's real.
    engine::test::TempDir dir;
    { ASSERT_NE(engine::SaveFile::Open(dir / "save.db"), nullptr); }
    // The block above opened and released the save, so the table exists. A plain SQLite connection
    // then inserts the rows without passing the store's own checks.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs(key, type, value) VALUES('GoldCurrency', 1, 'nan'), "
                           "('DiamondCurrency', 1, 9e999)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto file = engine::SaveFile::Open(dir / "save.db");
    ASSERT_NE(file, nullptr);
    engine::SetPrefs(std::make_unique<engine::SqlitePreferenceStore>(file));
    runtime = std::make_unique<engine::Engine>();
    runtime->world().RegisterScene("Main", [this](engine::Scene& scene) {
        wallet = &scene.CreateGameObject("Wallet").AddComponent<Wallet>();
    });
    runtime->world().LoadScene("Main");
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gold), 2.0f);
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gem), 0.0f);
    // One warning for each damaged key: the text under gold and the infinity under gems.
    EXPECT_EQ(warnings.size(), 2u);

    // A credit that would leave no finite balance is dropped and writes nothing.
    wallet->Credit(CurrencyType::Gold, std::numeric_limits<float>::infinity());
    wallet->Credit(CurrencyType::Gold, std::nanf(""));
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gold), 2.0f);
    EXPECT_FALSE(engine::Prefs().HasKey(CurrencySaveController::Gold))
        << "the damage was removed and nothing written in its place";
    // The gold key is absent at this point, so the credit builds on the default: 2 + 3 = 5.
    wallet->Credit(CurrencyType::Gold, 3.0f);
    EXPECT_FLOAT_EQ(Stored(CurrencyType::Gold), 5.0f);
    // The second dropped credit is not said again: it would come at every kill.
    EXPECT_EQ(warnings.size(), 3u);
    // The installed sink refers to the local warnings vector, so it must be replaced before this
    // function returns.
    engine::Log::SetSink(std::move(previous));
}

// A kill worth more than any balance (an edited save's counter, a broken tuning value) comes
// again at every kill: the wallet refuses each, says so once per currency, and keeps paying the
// credits that fit.
TEST_F(WalletTest, ACreditPastTheLargestBalanceIsRefusedAndSaidOncePerCurrency) {
    Build();
    engine::test::CapturedLog log;
    struct Case {
        CurrencyType type;
        float start;
        float credit;
    };
    // A balance has to stay below 1e33 in size. Reaching it exactly is refused too: 5e32 + 5e32
    // leaves the balance at 5e32.
    const Case cases[] = {
        {CurrencyType::Gold, 2.0f, std::numeric_limits<float>::max()},
        {CurrencyType::Gold, 2.0f, 1e33f},   // the ceiling itself
        {CurrencyType::Gold, 5e32f, 5e32f},  // two halves reaching it
        {CurrencyType::Gold, 2.0f, std::numeric_limits<float>::infinity()},
        {CurrencyType::Gem, 0.0f, -2e33f},  // a debt past it too
    };
    for (const Case& c : cases) {
        // Crediting the negated balance brings it to zero, so each row begins at its own start
        // value whatever the row before left.
        wallet->Credit(c.type, -wallet->Balance(c.type));
        wallet->Credit(c.type, c.start);
        for (int kill = 0; kill < 500; ++kill) wallet->Credit(c.type, c.credit);
        EXPECT_FLOAT_EQ(wallet->Balance(c.type), c.start) << c.credit;
        EXPECT_FLOAT_EQ(Stored(c.type), c.start) << c.credit;
    }
    // Four gold rows and one gem row, 500 credits each, make 2500 refusals but only two log lines.
    int warned = 0;
    for (const auto& line : log.lines) {
        if (line.level != engine::LogLevel::Warning) continue;
        ++warned;
        EXPECT_NE(line.text.find("dropped"), std::string::npos) << line.text;
    }
    EXPECT_EQ(warned, 2) << "one line for gold, one for gems";
    // What fits is still paid, right up to below the ceiling.
    wallet->Credit(CurrencyType::Gold, 9e32f);
    // The last gold row left 2. At this size a float has no room for the 2, so the sum equals 9e32
    // itself.
    EXPECT_FLOAT_EQ(Stored(CurrencyType::Gold), 9e32f + 2.0f);
}

TEST_F(WalletTest, EarningsLandOnTheNextUpdateInTheOrderRaised) {
    Build();
    // Both position overloads, vec3 and vec2, are covered. The third argument differs between the
    // calls, but only the last one reaches the balance.
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(1.0f, 2.0f, 0.0f), 0, 25.0f);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec2(0.5f), 10, 75.0f);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gem, glm::vec2(0.5f), 5, 3.0f);
    // Nothing may have moved yet: no balance and no write before the tick.
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gold), 2.0f);
    EXPECT_TRUE(store->writes.empty());
    runtime->Tick(kDt);
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gold), 102.0f);
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gem), 3.0f);
    const std::vector<std::pair<CurrencyType, float>> expected{
        {CurrencyType::Gold, 27.0f}, {CurrencyType::Gold, 102.0f}, {CurrencyType::Gem, 3.0f}};
    EXPECT_EQ(changes, expected);
    // Credits are not merged: the two gold earnings give two writes of the same key, and the gems
    // a third.
    EXPECT_EQ(store->writes.size(), 3u);
}

TEST_F(WalletTest, APurchaseLowersTheBalanceThroughTheWalletAndARefusalChangesNothing) {
    Build();
    // Credits the difference, here 18 - 2 = 16, so the test starts from 18 gold whatever the
    // default is.
    wallet->Credit(CurrencyType::Gold, 18.0f - wallet->Balance(CurrencyType::Gold));
    changes.clear();
    store->writes.clear();
    ASSERT_TRUE(economy->MakePurchase(Value::TurretCost));  // 10 of 18
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gold), 8.0f);
    EXPECT_FLOAT_EQ(Stored(CurrencyType::Gold), 8.0f);
    EXPECT_FLOAT_EQ(economy->turretsPurchased, 1.0f);
    EXPECT_EQ(changes.size(), 1u);

    // The next turret costs 20: refused, and nothing moves.
    changes.clear();
    store->writes.clear();
    EXPECT_FALSE(economy->MakePurchase(Value::TurretCost));
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gold), 8.0f);
    EXPECT_FLOAT_EQ(economy->turretsPurchased, 1.0f);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(store->writes.empty());

    // Spending gems leaves the gold alone.
    EventManager::OnGameCurrencySpent(CurrencyType::Gem, 4.0f);
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gold), 8.0f);
    // The spend event checks no funds and needs no tick: 0 - 4 gives -4 at once. Refusing an
    // unaffordable purchase is done in MakePurchase, before the gold moves.
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gem), -4.0f);
}

TEST_F(WalletTest, WithoutAWalletAPurchaseNeverLowersTheGold) {
    Build(false);
    // Written straight to the store, as there is no wallet to credit. 50 covers the cost of 10, so
    // the purchase passes and is counted, but it is the wallet that takes the gold away.
    engine::Prefs().SetFloat(CurrencySaveController::Gold, 50.0f);
    ASSERT_TRUE(economy->MakePurchase(Value::TurretCost));
    EXPECT_FLOAT_EQ(Stored(CurrencyType::Gold), 50.0f);
    EXPECT_FLOAT_EQ(economy->turretsPurchased, 1.0f);
}

TEST_F(WalletTest, ADestroyedWalletLeavesNoListenerBehind) {
    Build();
    // Counted while the wallet is still subscribed, so exactly one fewer is expected once it is
    // gone.
    const size_t spentListeners = EventManager::GameCurrencySpent.ListenerCount();
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(0.0f), 0, 5.0f);
    engine::Destroy(&wallet->gameObject());
    // TearDown would otherwise unsubscribe through a destroyed component.
    wallet = nullptr;
    // The wallet still answers until the end of the frame, so the pending credit lands.
    runtime->Tick(kDt);
    EXPECT_FLOAT_EQ(Stored(CurrencyType::Gold), 7.0f);
    EXPECT_EQ(EventManager::GameCurrencySpent.ListenerCount(), spentListeners - 1);
    // Both kinds of event are raised again and a frame is run. A listener left behind would move
    // the 7 (2 + 5).
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(0.0f), 0, 5.0f);
    EventManager::OnGameCurrencySpent(CurrencyType::Gold, 1.0f);
    runtime->Tick(kDt);
    EXPECT_FLOAT_EQ(Stored(CurrencyType::Gold), 7.0f);
}

// The child plays frames in which a kill pays 1 gold; after each finished frame it reports the
// balance it reached. It never stops by itself.
[[noreturn]] void RunEarner(const std::filesystem::path& path, int reportFd) {
    std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(path);
    if (!file) _exit(3);
    engine::SetPrefs(std::make_unique<engine::SqlitePreferenceStore>(file));
    engine::Engine runtime;
    Wallet* wallet = nullptr;
    runtime.world().RegisterScene("Main", [&](engine::Scene& scene) {
        wallet = &scene.CreateGameObject("Wallet").AddComponent<Wallet>();
    });
    runtime.world().LoadScene("Main");
    for (;;) {
        EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec3(0.0f), 0, 1.0f);
        runtime.Tick(kDt);
        const float balance = wallet->Balance(CurrencyType::Gold);
        // Sent only after the tick has returned, so a value in the pipe stands for a finished
        // frame. The parent relies on this when it expects at least that much on disk.
        if (write(reportFd, &balance, sizeof balance) != sizeof balance) _exit(4);
    }
}

TEST(WalletKillTest, AKilledGameKeepsEveryFinishedFramesBalance) {
    engine::test::TempDir dir;
    const std::filesystem::path path = dir / "save.db";
    // A fresh seed each run varies the kill times. The trace prints it, so a failure's delays can
    // be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(5, 60);
    float reported = 2.0f;  // the default gold balance of a fresh save
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunEarner(path, fds[1]);
        }
        // The parent must close its copy of the write end. Otherwise read would never report end
        // of file after the child's death and the loop below would not finish.
        close(fds[1]);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
        // Starts from the previous round's stored balance, because the child may be killed before
        // it reports anything.
        float last = reported;
        char buffer[sizeof(float) * 256];
        std::string partial;
        bool killed = false;
        for (;;) {
            // Checked on each pass, and poll waits at most 5 ms, so the kill comes even when the
            // pipe is silent. Reading goes on afterwards, since reports already in the pipe still
            // count.
            if (!killed && std::chrono::steady_clock::now() >= deadline) {
                kill(child, SIGKILL);
                killed = true;
            }
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 5) <= 0) continue;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;  // the child is gone
            partial.append(buffer, static_cast<size_t>(n));
            // A read may end inside a float. With 10 bytes, 10 / 4 * 4 = 8 are whole, the newest
            // value is bytes 4 to 7, and the other 2 wait for the next read.
            const size_t whole = partial.size() / sizeof(float) * sizeof(float);
            if (whole >= sizeof(float)) {
                std::memcpy(&last, partial.data() + whole - sizeof(float), sizeof(float));
            }
            partial.erase(0, whole);
        }
        close(fds[0]);
        int status = 0;
        // Reaps the child before the parent opens the save, which allows one holder at a time.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(path);
        ASSERT_NE(file, nullptr);
        engine::SqlitePreferenceStore prefs(file);
        // The fallback of 2 covers a child killed before its first credit, when the key does not
        // exist yet.
        const float stored = prefs.GetFloat(CurrencySaveController::Gold, 2.0f);
        // Every reported frame is on disk; at most the frame in progress got further.
        EXPECT_GE(stored, last);
        // The child can die after a credit is stored but before it is reported. With 57 reported,
        // the file may hold 57 or 58.
        EXPECT_LE(stored, last + 1.0f);
        EXPECT_EQ(stored, std::floor(stored)) << "a torn balance";
        reported = stored;
    }
}

}  // namespace
