#pragma once
// SaveManager: writes and reads the saved fields of SaveData components in the serialization
// store, under the key scene-object name + field name (no separator). One per game; it must be
// created before the first saveable component, which it otherwise does not load.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/world_registry.h"
#include "engine/platform/serialization_store.h"
#include "persistence/save_data.h"

namespace Save {

class SaveManager : public engine::Component {
public:
    static SaveManager* Instance() { return engine::WorldInstance<SaveManager>::Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Writes every saved field of the component.
    void SaveData(Save::SaveData* saveData);
    // Reads every saved field that has a key; seeds the store with the others' current values.
    static void LoadSaveData(Save::SaveData* saveData);

    static std::string KeyOf(const Save::SaveData& saveData, const std::string& fieldName);

    template <typename T>
    static void SaveField(const std::string& name, const T& value) {
        engine::Serialization().Save(name, nlohmann::json(value).dump());
    }
    // Leaves `reference` unchanged when the key is missing or its value does not fit.
    template <typename T>
    static void LoadField(const std::string& name, T& reference) {
        auto stored = engine::Serialization().Load(name);
        if (!stored) return;
        try {
            reference = nlohmann::json::parse(*stored).get<T>();
        } catch (const nlohmann::json::exception& e) {
            WarnUnreadable(name, e.what());
        }
    }

private:
    static void WarnUnreadable(const std::string& key, const char* what);
};

}  // namespace Save
