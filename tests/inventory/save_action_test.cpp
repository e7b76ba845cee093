#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

// Forwards to the store in force and records which writes would reach the disk together: the
// writes of one outermost action, or a lone write outside any action.
class GroupingStore : public engine::PreferenceStore {
public:
    // The inner store is only borrowed. It must outlive this object, which the test class ensures
    // by owning it.
    explicit GroupingStore(engine::PreferenceStore& inner) : _inner(inner) {}

    int GetInt(const std::string& k, int d) override { return _inner.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) override { return _inner.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) override {
        return _inner.GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override {
        _inner.SetInt(k, v);
        // Values are recorded as text whatever their type, so an int 0 is compared as "0" in the
        // tests.
        Record(k, std::to_string(v));
    }
    void SetFloat(const std::string& k, float v) override {
        _inner.SetFloat(k, v);
        Record(k, std::to_string(v));
    }
    void SetString(const std::string& k, const std::string& v) override {
        _inner.SetString(k, v);
        Record(k, v);
    }
    std::optional<double> GetNumber(const std::string& k) override { return _inner.GetNumber(k); }
    bool HasKey(const std::string& k) override { return _inner.HasKey(k); }
    void DeleteKey(const std::string& k) override {
        _inner.DeleteKey(k);
        // A deletion counts as a write of its key, so looking for the key in a group finds it too.
        Record(k, "deleted");
    }
    // Forwarded but not recorded: wiping the store adds no group.
    void DeleteAll() override { _inner.DeleteAll(); }
    void BeginAction() override {
        // Actions may nest. Only the outermost one starts a new group; inner ones add to it.
        if (_depth++ == 0) _open.clear();
    }
    void EndAction() override {
        // The group is complete when the depth is back at 0, so begin, begin, end, end gives one
        // group. An action without writes leaves none. Each end needs its matching begin.
        if (--_depth == 0 && !_open.empty()) groups.push_back(_open);
    }

    // Each group: the keys it wrote with their last value.
    std::vector<std::map<std::string, std::string>> groups;

private:
    void Record(const std::string& key, const std::string& value) {
        if (_depth > 0) {
            // A later write to the same key replaces the earlier one, since only the last value of
            // an action would reach the disk.
            _open[key] = value;
        } else {
            groups.push_back({{key, value}});
        }
    }

    engine::PreferenceStore& _inner;
    int _depth = 0;
    std::map<std::string, std::string> _open;
};

class SaveActionTest : public InventoryFixture {
protected:
    void SetUp() override {
        Build();
        // Takes the store in force out of the engine, so this class owns it while the recorder
        // forwards to it. This happens after Build, so the scene's own start is not recorded.
        _inner = engine::SetPrefs(nullptr);
        auto grouping = std::make_unique<GroupingStore>(*_inner);
        // Ownership moves to the engine on the next line, so a plain pointer is kept for reading
        // the groups.
        store = grouping.get();
        engine::SetPrefs(std::move(grouping));
    }
    // Puts the real store back. The recorder is destroyed by this, and store must not be used
    // afterwards.
    void TearDown() override { engine::SetPrefs(std::move(_inner)); }

    // The group that wrote `key` last; null when none did.
    const std::map<std::string, std::string>* LastGroupWriting(const std::string& key) const {
        // Searches from the newest group back. The pointer returned leads into groups, so it is
        // good only until that list changes.
        for (auto it = store->groups.rbegin(); it != store->groups.rend(); ++it) {
            if (it->contains(key)) return &*it;
        }
        return nullptr;
    }

    GroupingStore* store = nullptr;

private:
    std::unique_ptr<engine::PreferenceStore> _inner;
};

TEST_F(SaveActionTest, APurchaseWritesGoldCountersAndTheBenchTogether) {
    SetGold(50.0f);
    // Setting the gold writes to the store as well, so the record is cleared after it and holds
    // the purchase alone.
    store->groups.clear();
    Tap("buyButton");
    const auto* group = LastGroupWriting("islot0");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->contains("GoldCurrency"));
    EXPECT_TRUE(group->contains("TurretsPurchased"));
    EXPECT_EQ(group->at("islot0"), "0");
    for (const auto& other : store->groups) {
        // Groups are told apart by address, since two of them could hold equal contents.
        if (&other == group) continue;
        EXPECT_FALSE(other.contains("GoldCurrency") || other.contains("TurretsPurchased"))
            << "a part of the purchase was written on its own";
    }
}

TEST_F(SaveActionTest, AMergeNeverLeavesBothTurretsGoneOnDisk) {
    PutOnBench(0, TurretType::Gun, 2);
    PutOnBench(1, TurretType::Gun, 2);
    Step();
    store->groups.clear();
    Drag("islot1", "islot0");
    ASSERT_EQ(Bench(0).IsSlotEmpty(), false);
    // What the disk holds for the target slot after each commit: never empty on the way from
    // the level-2 turret to the merged level-3 one.
    std::vector<std::string> target;
    for (const auto& group : store->groups) {
        if (auto it = group.find("islot0"); it != group.end()) target.push_back(it->second);
    }
    ASSERT_FALSE(target.empty());
    EXPECT_EQ(target.back(), "3");
    // If the slot is emptied and refilled within one action, the group keeps only "3". A "-1" seen
    // here means the empty state was committed on its own, with both old turrets gone and the new
    // one not yet saved.
    for (const std::string& value : target) EXPECT_NE(value, "-1") << "a merge tore";
}

TEST_F(SaveActionTest, TheEndOfABattleResetsCountersGoldAndBenchTogether) {
    SetGold(50.0f);
    Tap("buyButton");
    ASSERT_FALSE(Bench(0).IsSlotEmpty());
    store->groups.clear();
    // Ends the battle directly. The level, gold, purchase counter and bench must change in one
    // group, or a restart could mix the new level with leftovers of the old one.
    field.gameplayController->FinishGameplay(true, 0.4f);
    const auto* group = LastGroupWriting("Level");
    ASSERT_NE(group, nullptr);
    for (const char* key : {"TurretsPurchased", "GoldCurrency", "islot0"}) {
        EXPECT_TRUE(group->contains(key)) << key << " was written apart from the level";
    }
}

// Between the finish (counters reset, bench emptied) and the board's clearing, kills still pay:
// a purchase then would be cleared with the board while its counter stayed, a paid turret
// stored nowhere. Sales close at the finish and open with the next battle.
TEST_F(SaveActionTest, NothingIsSoldBetweenTheFinishAndTheNextBattle) {
    field.gameplayController->FinishGameplay(true, 0.4f);
    SetGold(500.0f);
    GameEconomyManager& economy = *field.economy;
    for (auto type :
         {GameEconomyManager::ValueType::TurretCost, GameEconomyManager::ValueType::TurretSlotCost,
          GameEconomyManager::ValueType::ZombieValueUpgradeCost,
          GameEconomyManager::ValueType::SpawnRateCost}) {
        EXPECT_FALSE(economy.MakePurchase(type)) << static_cast<int>(type);
    }
    panel.inventory->OnClickedBuyButton();
    EXPECT_TRUE(Bench(0).IsSlotEmpty());
    EXPECT_EQ(PlayerPrefKeys::GetTurretsPurchased(), 0.0f);
    EXPECT_FLOAT_EQ(Gold(), 500.0f);
    Run(0.5f);
    field.gameplayController->StartGameplay();
    SetGold(500.0f);
    panel.inventory->OnClickedBuyButton();
    EXPECT_FALSE(Bench(0).IsSlotEmpty()) << "the next battle sells again";
    EXPECT_EQ(PlayerPrefKeys::GetTurretsPurchased(), 1.0f);
}

}  // namespace
}  // namespace inventory_test
