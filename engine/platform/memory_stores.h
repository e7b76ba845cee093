/*
 * Keeps preferences and serialized JSON in ordinary maps that last only as long as the store
 * object. The preference store remembers the type of each value beside its key, and the typed
 * getters depend on that. The serialization store hands back the text exactly as it was saved,
 * without parsing it.
 */
#pragma once
// In-memory stores: what answers before a save file is open, and what tests use.
#include <map>
#include <variant>

#include "engine/platform/preference_store.h"
#include "engine/platform/serialization_store.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetInt(const std::string& key, int value) override { _values[key] = value; }
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override {
        _values[key] = value;
    }
    std::optional<double> GetNumber(const std::string& key) override;
    // Tests the key alone: it can be true while a getter of another type still answers its
    // default.
    bool HasKey(const std::string& key) override { return _values.contains(key); }
    void DeleteKey(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override { _values.clear(); }

private:
    // One entry per key whatever the type, so SetString() after SetInt() on the same key replaces
    // the number.
    std::map<std::string, std::variant<int, float, std::string>> _values;
};

class MemorySerializationStore : public SerializationStore {
public:
    void Save(const std::string& key, const std::string& json) override { _values[key] = json; }
    std::optional<std::string> Load(const std::string& key) override;
    bool HasKey(const std::string& key) override { return _values.contains(key); }
    void DeleteKey(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override { _values.clear(); }

private:
    std::map<std::string, std::string> _values;
};

}  // namespace engine
