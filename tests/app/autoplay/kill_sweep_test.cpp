// The game killed at the start of a frame, for every frame of a merge-heavy battle: the automatic
// player buys, drags, merges on the bench and the board, on the real save file with its frame
// log. A kill between two frames leaves the files as the last ended frame left them, so each
// point copies them as they are, opens the copy as the next start would, and counts: every paid
// turret is stored once (a turret of level L counts 2^L, so a merge keeps the sum).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "inventory/pointer_input.h"
#include "persistence/slot_code.h"
#include "tests/inventory/inventory_fixture.h"

namespace inventory_test {
namespace {

namespace fs = std::filesystem;

struct StoredTurrets {
    int weight = 0;    // the stored turrets, 2^level each
    float bought = 0;  // the purchase counter
    bool opened = false;
};

// What a start after a kill finds: the save's files copied as they are, then opened.
StoredTurrets OpenAfterKill(const fs::path& live, const fs::path& copy) {
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::create_directories(copy);
    for (const char* suffix : {"", "-wal", "-journal", "-frames"}) {
        const fs::path from = live / (std::string("save.db") + suffix);
        if (fs::exists(from)) fs::copy_file(from, copy / from.filename());
    }
    StoredTurrets found;
    std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(copy / "save.db");
    if (!file || file->MovedAside()) return found;
    found.opened = true;
    engine::SqlitePreferenceStore prefs(file);
    for (int i = 0; i < 16; ++i) {
        for (const std::string& key : {"islot" + std::to_string(i), "tslot" + std::to_string(i)}) {
            if (const auto kind = SlotCode::Decode(prefs.GetInt(key, SlotCode::Empty))) {
                found.weight += 1 << kind->level;
            }
        }
    }
    found.bought = prefs.GetFloat("TurretsPurchased", 0.0f);
    return found;
}

class KillSweepTest : public InventoryFixture {
protected:
    KillSweepTest() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        _sink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (line.find("autoplay: merge") != std::string_view::npos) ++merges;
            if (_sink) _sink(level, line);
        });
    }
    ~KillSweepTest() override {
        engine::Log::SetSink(_sink);
        TearDownWorld();
        engine::SetPrefs(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static fs::path MakeFolder() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "md-kill-sweep-XXXXXX").string();
        return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }

    // In memory where the machine has it: every kill point opens a save, and its disk syncs
    // would be the test's whole time.
    fs::path dir = MakeFolder();
    int merges = 0;

private:
    engine::Log::Sink _sink;
};

TEST_F(KillSweepTest, AKillAtTheStartOfAnyFrameLosesNoPaidTurret) {
    ASSERT_FALSE(dir.empty());
    const fs::path live = dir / "live";
    fs::create_directories(live);
    std::shared_ptr<engine::SaveFile> file = engine::SaveFile::Open(live / "save.db");
    ASSERT_NE(file, nullptr);
    engine::SetPrefs(std::make_unique<engine::SqlitePreferenceStore>(file));
    file.reset();  // the store keeps it open
    // Enough gold to buy and merge all along, never enough for the next level.
    settings.startMoney = 400.0f;
    settings.moneyRequiredForLevel2 = 1000000;
    Build();
    ASSERT_EQ(manager->CurrentGameState, Game::GameState::Gameplay);
    AutoPlayer player(AutoPlayerOptions{.seed = 3,
                                        .minThinkSeconds = 0.05f,
                                        .maxThinkSeconds = 0.1f,
                                        .battle = field.gameplayController,
                                        .gameManager = manager});

    // Every frame is a kill point; the frames of a drag are the ones that used to lose turrets.
    constexpr int kFrames = 900;
    int points = 0;
    int midDrag = 0;
    std::vector<std::string> lost;
    for (int frame = 0; frame < kFrames; ++frame) {
        {
            const engine::SaveAction frameWrites;  // as the game loop makes every frame
            player.Step(kDt);
            Step();
        }
        // A finger held down at the frame's end: a drag is going on.
        const bool dragging = PointerInput::GetMouseButton();
        const StoredTurrets found = OpenAfterKill(live, dir / "killed");
        ++points;
        midDrag += dragging;
        if (!found.opened) {
            lost.push_back("frame " + std::to_string(frame) + ": the save did not open");
        } else if (static_cast<float>(found.weight) != found.bought) {
            lost.push_back("frame " + std::to_string(frame) + ": " + std::to_string(found.bought) +
                           " bought, " + std::to_string(found.weight) + " stored" +
                           (dragging ? " (a card in the hand)" : ""));
        }
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << points << " kill points lost turrets, "
                              << "first: " << lost.front();
    // The run is what it must be to mean something: many merges, many frames with a card held.
    EXPECT_GE(merges, 8);
    EXPECT_GE(midDrag, 60);
}

}  // namespace
}  // namespace inventory_test
