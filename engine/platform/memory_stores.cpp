/*
 * Holds the preference store and the serialization store in force and implements the in-memory
 * version of each. Both sit in function-local static slots, built on first use with an in-memory
 * store, so nothing has to be installed before the first read. SetPrefs() and SetSerialization()
 * swap the slot's content and replace a null argument, which is why Prefs() and Serialization()
 * can dereference without a check.
 */
#include "engine/platform/memory_stores.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {
std::unique_ptr<PreferenceStore>& PrefsSlot() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}
std::unique_ptr<SerializationStore>& SerializationSlot() {
    static std::unique_ptr<SerializationStore> store = std::make_unique<MemorySerializationStore>();
    return store;
}
}  // namespace

PreferenceStore& Prefs() { return *PrefsSlot(); }

// The store is looked up once, so EndAction() reaches the one that got BeginAction() even if
// SetPrefs() swaps in another meanwhile; that store must outlive this scope.
SaveAction::SaveAction() : _store(Prefs()) { _store.BeginAction(); }
SaveAction::~SaveAction() { _store.EndAction(); }

std::unique_ptr<PreferenceStore> SetPrefs(std::unique_ptr<PreferenceStore> store) {
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    // After the swap the parameter holds the old store. A caller who drops the result destroys it,
    // and references taken earlier from Prefs() then dangle.
    std::swap(store, PrefsSlot());
    return store;
}

SerializationStore& Serialization() { return *SerializationSlot(); }

std::unique_ptr<SerializationStore> SetSerialization(std::unique_ptr<SerializationStore> store) {
    if (!store) store = std::make_unique<MemorySerializationStore>();
    std::swap(store, SerializationSlot());
    return store;
}

// Like the device store: a value read with another type than it was written answers the default.
int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string MemoryPreferenceStore::GetString(const std::string& key,
                                             const std::string& defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("preference \"", key, "\": ", value, " is not a finite number; not stored");
        return;
    }
    _values[key] = value;
}

// Takes either number type, unlike the typed getters: after SetInt(key, 3) this gives 3.0 while
// GetFloat() gives its default. Text such as "3" is not parsed and gives none.
std::optional<double> MemoryPreferenceStore::GetNumber(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemorySerializationStore::Load(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
