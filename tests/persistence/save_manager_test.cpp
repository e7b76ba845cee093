/*
 * Follows component fields through their life: creation loads stored values or seeds the store
 * with the current ones, and destruction writes them back. A key is the object name joined to the
 * field name, and the value is JSON text. The order matters, because the store and the manager
 * must exist before a component is created for it to be loaded. The last tests cover the
 * dictionary that travels as two parallel lists.
 */
#include "persistence/save_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/memory_stores.h"
#include "persistence/factory_save_data.h"
#include "persistence/player_save_data.h"
#include "persistence/serialized_dictionary.h"
#include "persistence/upgrade_save_data.h"

namespace Save {
namespace {

// A saveable component with one field of each kind: its own, inherited, static and NotSaved.
class BaseSave : public SaveData {
public:
    int inherited = 5;
    // Each entry refers to the live member, so loading can change the component through this list.
    std::vector<FieldInfo> Fields() override { return {Field("inherited", inherited)}; }
};

class TestSave : public BaseSave {
public:
    std::string title = "editor";
    int editorOnly = 42;
    // One value serves all instances and outlives them, so the fixture has to reset it for each
    // test.
    static inline float shared = 1.5f;

    std::vector<FieldInfo> Fields() override {
        // An override must start from the base list, or the inherited fields would silently stop
        // being saved.
        auto fields = BaseSave::Fields();
        fields.push_back(Field("title", title));
        fields.push_back(Field("shared", shared));
        // The field is listed but marked, so it is neither written nor loaded.
        fields.push_back(Field("editorOnly", editorOnly, NotSaved{}));
        return fields;
    }
};

class SaveManagerTest : public ::testing::Test {
protected:
    SaveManagerTest() {
        engine::SetSerialization(std::make_unique<engine::MemorySerializationStore>());
        TestSave::shared = 1.5f;
        manager = &engine::GameObject::Create("SaveManager").AddComponent<SaveManager>();
    }

    // Made under construction, so fields are set before the creation step loads them, as a
    // scene file would.
    TestSave& Make(const std::string& objectName, const std::string& title = "editor") {
        world.BeginConstruction();
        TestSave& save = engine::GameObject::Create(objectName).AddComponent<TestSave>();
        // The title has to be set before construction ends. Set later, it would overwrite the
        // loaded value and miss the seeding.
        save.title = title;
        world.EndConstruction();
        return save;
    }

    void DestroyNow(engine::Component& c) {
        engine::Destroy(c.gameObject());
        // Destroy only queues the object. Processing the queue carries it out and triggers the
        // save, after which the reference passed in is dead.
        world.ProcessDestroys();
    }

    std::optional<std::string> Stored(const std::string& key) {
        return engine::Serialization().Load(key);
    }

    engine::World world;
    SaveManager* manager = nullptr;
};

TEST_F(SaveManagerTest, AComponentWithoutKeysSeedsTheStoreWithItsCreationValues) {
    Make("Upgrades");
    // Strings are stored as JSON, so the quotes are part of the stored text.
    EXPECT_EQ(Stored("Upgradestitle"), "\"editor\"");
    EXPECT_EQ(Stored("Upgradesinherited"), "5");
    EXPECT_EQ(Stored("Upgradesshared"), "1.5");
    EXPECT_FALSE(engine::Serialization().HasKey("UpgradeseditorOnly"));
}

TEST_F(SaveManagerTest, StoredValuesComeBackAtCreationButNotSavedFieldsKeepTheirEditorValue) {
    TestSave& first = Make("Upgrades");
    first.title = "played";
    first.inherited = 9;
    first.editorOnly = 7;
    TestSave::shared = 8.0f;
    DestroyNow(first);
    EXPECT_FALSE(engine::Serialization().HasKey("UpgradeseditorOnly"));

    // Resetting the static between the two lives proves that the 8.0 seen later was loaded and not
    // just left in memory.
    TestSave::shared = 1.5f;
    TestSave& second = Make("Upgrades");
    EXPECT_EQ(second.title, "played");
    EXPECT_EQ(second.inherited, 9);
    EXPECT_FLOAT_EQ(TestSave::shared, 8.0f);
    EXPECT_EQ(second.editorOnly, 42);
}

TEST_F(SaveManagerTest, SaveWritesAtOnce) {
    TestSave& save = Make("Upgrades");
    save.inherited = 11;
    // Changing a field does not touch the store by itself. The seeded 5 stays until Save or
    // destruction.
    EXPECT_EQ(Stored("Upgradesinherited"), "5");
    save.Save();
    EXPECT_EQ(Stored("Upgradesinherited"), "11");
}

TEST_F(SaveManagerTest, ObjectsWithTheSameNameShareKeysAndTheLastDestroyedWins) {
    TestSave& a = Make("Twin", "a");
    TestSave& b = Make("Twin", "b");
    EXPECT_EQ(b.title, "a");  // b was loaded from what a seeded
    a.title = "from a";
    b.title = "from b";
    // Both objects write to "Twintitle": b stores its title first, then a overwrites it.
    DestroyNow(b);
    DestroyNow(a);
    EXPECT_EQ(Stored("Twintitle"), "\"from a\"");
}

TEST_F(SaveManagerTest, ADamagedStoredValueKeepsTheFieldAndIsReplaced) {
    // One value is valid JSON of the wrong type and the other does not parse at all. Both leave
    // the field as it was, and the field's value then replaces the damaged text.
    engine::Serialization().Save("Brokeninherited", "\"not a number\"");
    engine::Serialization().Save("Brokentitle", "{{{");
    TestSave& save = Make("Broken", "kept");
    EXPECT_EQ(save.inherited, 5);
    EXPECT_EQ(save.title, "kept");
    EXPECT_EQ(Stored("Brokeninherited"), "5");
    EXPECT_EQ(Stored("Brokentitle"), "\"kept\"");
}

TEST_F(SaveManagerTest, AComponentCreatedBeforeTheManagerIsNotLoaded) {
    // The fixture has already made a manager, so it must be removed before the component is
    // created.
    engine::Destroy(manager->gameObject());
    world.ProcessDestroys();
    EXPECT_EQ(SaveManager::Instance(), nullptr);
    Make("Early");
    EXPECT_FALSE(engine::Serialization().HasKey("Earlytitle"));
}

TEST_F(SaveManagerTest, FieldsCanBeSavedAndLoadedByName) {
    // Here the given name is the whole key, with no object name in front.
    SaveManager::SaveField("score", std::vector<int>{1, 2});
    std::vector<int> loaded;
    SaveManager::LoadField("score", loaded);
    EXPECT_EQ(loaded, (std::vector<int>{1, 2}));

    int untouched = 3;
    SaveManager::LoadField("missing", untouched);
    EXPECT_EQ(untouched, 3);
    SaveManager::LoadField("score", untouched);  // a list does not fit an int
    EXPECT_EQ(untouched, 3);
}

TEST_F(SaveManagerTest, UpgradeLevelsAreTheOnlySavedPartOfTheUpgradeProgress) {
    world.BeginConstruction();
    auto& upgrades = engine::GameObject::Create("Upgrades").AddComponent<UpgradeSaveData>();
    world.EndConstruction();
    upgrades.UpgradeSave(UpgradeType::AttackSpeed);
    // The list is indexed by upgrade type: one raise of AttackSpeed puts 1 at index 2, with zeros
    // before it.
    EXPECT_EQ(Stored("UpgradesupgradeSaveDataItems"), "[0,0,1]");
    EXPECT_FALSE(engine::Serialization().HasKey("UpgradesupgradeData"));
    EXPECT_FALSE(engine::Serialization().HasKey("UpgradesupgradePanel"));
    EXPECT_EQ(upgrades.GetUpgradeSaveItem(UpgradeType::AttackSpeed), 1);
    EXPECT_EQ(upgrades.GetUpgradeSaveItem(UpgradeType::T3), 0);
}

TEST_F(SaveManagerTest, PlayerPositionIsStoredAsThreeNumbers) {
    world.BeginConstruction();
    auto& player = engine::GameObject::Create("Player").AddComponent<PlayerSaveData>();
    player.playerPosition = glm::vec3(1.0f, 2.5f, -3.0f);
    engine::GameObject::Create("Factory").AddComponent<FactorySaveData>();
    world.EndConstruction();
    EXPECT_EQ(Stored("PlayerplayerPosition"), "[1.0,2.5,-3.0]");

    engine::Serialization().Save("PlayerplayerPosition", "[4,5,6]");
    // Loading can be repeated on a live component, and whole numbers in the stored list are
    // accepted as floats.
    SaveManager::LoadSaveData(&player);
    EXPECT_EQ(player.playerPosition, glm::vec3(4.0f, 5.0f, 6.0f));
}

TEST(SerializedDictionaryTest, RestoringPairsUpToTheShorterList) {
    SerializedDictionary<std::string, int> d;
    d.keyData = {"a", "b", "c"};
    d.valueData = {1, 2};
    // The third key has no value to pair with, so it is dropped.
    d.OnAfterDeserialize();
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(d.at("a"), 1);
    EXPECT_EQ(d.at("b"), 2);
    EXPECT_FALSE(d.contains("c"));
}

TEST(SerializedDictionaryTest, ALaterDuplicateKeyWins) {
    SerializedDictionary<int, std::string> d;
    d.keyData = {1, 2, 1};
    d.valueData = {"first", "two", "last"};
    // Pairs are applied in list order, so key 1 first gets "first" and is then overwritten with
    // "last".
    d.OnAfterDeserialize();
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(d.at(1), "last");
}

TEST(SerializedDictionaryTest, StoringFillsTheListsInEnumerationOrderAndRoundTrips) {
    SerializedDictionary<std::string, int> d;
    d["zeta"] = 3;
    d["alpha"] = 1;
    // Leftover list content must vanish when storing, or the keys would no longer line up with the
    // values.
    d.keyData = {"stale"};
    d.OnBeforeSerialize();
    // The order is that of the sorted keys, not of insertion: "alpha" comes first although "zeta"
    // was added before it.
    EXPECT_EQ(d.keyData, (std::vector<std::string>{"alpha", "zeta"}));
    EXPECT_EQ(d.valueData, (std::vector<int>{1, 3}));

    const nlohmann::json j = d;
    auto back = j.get<SerializedDictionary<std::string, int>>();
    EXPECT_EQ(back.at("zeta"), 3);
    EXPECT_EQ(back.size(), 2u);
}

}  // namespace
}  // namespace Save
