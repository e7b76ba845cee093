#include "engine/platform/memory_stores.h"

#include <cmath>
#include <unordered_map>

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

// Only the keys some reader keeps are counted one by one; the map's nodes never move.
std::unordered_map<std::string, std::uint64_t>& KeyStamps() {
    static std::unordered_map<std::string, std::uint64_t> stamps;
    return stamps;
}

void Written(const std::string& key) {
    auto& stamps = KeyStamps();
    if (stamps.empty()) return;
    if (auto it = stamps.find(key); it != stamps.end()) ++it->second;
}

void AllWritten() {
    for (auto& entry : KeyStamps()) ++entry.second;
}

// What Prefs() hands out: the store in force, with the writes of the keys readers keep counted,
// so that a value read every frame is read again only after its key's next write.
class StampedPrefs final : public PreferenceStore {
public:
    int GetInt(const std::string& k, int d) override { return Inner().GetInt(k, d); }
    float GetFloat(const std::string& k, float d) override { return Inner().GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) override {
        return Inner().GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override {
        Written(k);
        Inner().SetInt(k, v);
    }
    void SetFloat(const std::string& k, float v) override {
        Written(k);
        Inner().SetFloat(k, v);
    }
    void SetString(const std::string& k, const std::string& v) override {
        Written(k);
        Inner().SetString(k, v);
    }
    std::optional<double> GetNumber(const std::string& k) override { return Inner().GetNumber(k); }
    bool HasKey(const std::string& k) override { return Inner().HasKey(k); }
    void DeleteKey(const std::string& k) override {
        Written(k);
        Inner().DeleteKey(k);
    }
    void DeleteAll() override {
        AllWritten();
        Inner().DeleteAll();
    }
    void BeginAction() override { Inner().BeginAction(); }
    void EndAction() override { Inner().EndAction(); }
    void KeepBackup() override { Inner().KeepBackup(); }
    // Every query of the interface goes through: one left to its default here would hide the
    // store's answer from the whole game (a full disk never told).
    bool WritesRefused() const override { return Inner().WritesRefused(); }

private:
    static PreferenceStore& Inner() { return *PrefsSlot(); }
};
}  // namespace

PreferenceStore& Prefs() {
    static StampedPrefs stamped;
    return stamped;
}

const std::uint64_t& PrefsKeyStamp(const std::string& key) { return KeyStamps()[key]; }

// Bound to the store in force when the action began, so it ends where it began.
SaveAction::SaveAction() : _store(*PrefsSlot()) { _store.BeginAction(); }
SaveAction::~SaveAction() { _store.EndAction(); }

std::unique_ptr<PreferenceStore> SetPrefs(std::unique_ptr<PreferenceStore> store) {
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    std::swap(store, PrefsSlot());
    AllWritten();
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
