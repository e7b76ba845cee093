#include "persistence/save_manager.h"

#include "engine/core/log.h"

namespace Save {

void SaveManager::Awake() {
    Save::SaveData::OnDestroyed.Subscribe(this, &SaveManager::SaveData);
    Save::SaveData::OnCreated.Subscribe(&SaveManager::LoadSaveData);
    engine::WorldInstance<SaveManager>::Set(*this);
}

void SaveManager::OnDestroy() {
    // The events outlive the scene, so a destroyed manager must leave them. Saveable components
    // destroyed after it are not saved; the game's save manager lives as long as the game.
    Save::SaveData::OnDestroyed.Unsubscribe(this, &SaveManager::SaveData);
    Save::SaveData::OnCreated.Unsubscribe(&SaveManager::LoadSaveData);
    engine::WorldInstance<SaveManager>::Clear(*this);
}

std::string SaveManager::KeyOf(const Save::SaveData& saveData, const std::string& fieldName) {
    return saveData.name() + fieldName;
}

void SaveManager::SaveData(Save::SaveData* saveData) {
    if (saveData == nullptr) {
        return;
    }
    for (const FieldInfo& field : saveData->Fields()) {
        if (field.notSaved) {
            continue;
        }
        engine::Serialization().Save(KeyOf(*saveData, field.name), field.read().dump());
    }
}

void SaveManager::LoadSaveData(Save::SaveData* saveData) {
    if (saveData == nullptr) {
        return;
    }
    auto& store = engine::Serialization();
    for (const FieldInfo& field : saveData->Fields()) {
        if (field.notSaved) {
            continue;
        }
        const std::string key = KeyOf(*saveData, field.name);
        if (auto stored = store.Load(key)) {
            try {
                field.write(nlohmann::json::parse(*stored));
                continue;
            } catch (const nlohmann::json::exception& e) {
                // A damaged value: keep the field's own value and store it in its place.
                WarnUnreadable(key, e.what());
            }
        }
        store.Save(key, field.read().dump());
    }
}

void SaveManager::WarnUnreadable(const std::string& key, const char* what) {
    engine::Log::Warning("saved value '", key, "' cannot be read (", what,
                         "); the component keeps its own value");
}

}  // namespace Save
