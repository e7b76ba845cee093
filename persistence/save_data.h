#pragma once
// SaveData: the base of components whose public fields are kept in the serialization store. A
// saveable component lists its public fields once, in Fields() (its own and its bases', static
// ones too), each either saved or marked NotSaved. SaveManager writes the saved ones under the
// scene object's name followed by the field's name when the component is destroyed or calls
// Save(), and reads them back when it is created.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/events/world_event.h"

namespace Save {

// Marks a public field that is never written to the store; it keeps its editor value.
struct NotSaved {};

struct FieldInfo {
    std::string name;
    bool notSaved = false;
    std::function<nlohmann::json()> read;              // the field's value as JSON
    std::function<void(const nlohmann::json&)> write;  // throws nlohmann::json errors on a mismatch
};

template <typename T>
FieldInfo Field(std::string name, T& field) {
    FieldInfo info;
    info.name = std::move(name);
    info.read = [&field] { return nlohmann::json(field); };
    info.write = [&field](const nlohmann::json& value) { field = value.get<T>(); };
    return info;
}

template <typename T>
FieldInfo Field(std::string name, T& /*field*/, NotSaved) {
    FieldInfo info;
    info.name = std::move(name);
    info.notSaved = true;
    return info;
}

class SaveData : public engine::Component {
public:
    // Raised when a saveable component is destroyed, and by Save().
    static inline engine::WorldEvent<struct SaveDataOnDestroyedList, SaveData*> OnDestroyed;
    // Raised when a saveable component is created.
    static inline engine::WorldEvent<struct SaveDataOnCreatedList, SaveData*> OnCreated;

    // Writes the component now (through the save manager's subscription).
    void Save();

    virtual std::vector<FieldInfo> Fields() = 0;

    // The creation and destruction steps; a derived class that overrides one calls it first.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Save
