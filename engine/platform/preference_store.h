#pragma once
// The string-keyed preference store: int, float and string values with a default on read, a key
// test, delete one and delete all. The game reaches the store in force through Prefs().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    // A number that is not finite is refused (logged, nothing written): it would poison every
    // later read of the key.
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // The stored value as a number whatever its type (an int, a float, or a number the file
    // holds that fits neither); none when the key is missing or holds text. The game's checked
    // reader (core/stored_value_reader.h) judges it against the key's range.
    virtual std::optional<double> GetNumber(const std::string& key) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Writes between BeginAction and the matching EndAction reach the disk together or not at
    // all; scopes nest. A store without a file has nothing to group.
    virtual void BeginAction() {}
    virtual void EndAction() {}
    // Keeps a copy of the save as it is now (after a won level, once a day).
    virtual void KeepBackup() {}
    // True while the disk refuses the store's writes (a full disk): what is set is kept in
    // memory and written when the disk takes it again.
    virtual bool WritesRefused() const { return false; }
};

// One game action's writes, kept together for as long as this lives.
class SaveAction {
public:
    SaveAction();
    ~SaveAction();
    SaveAction(const SaveAction&) = delete;
    SaveAction& operator=(const SaveAction&) = delete;

private:
    PreferenceStore& _store;
};

// The store in force. Until one is installed, an in-memory store answers (tests, tools).
PreferenceStore& Prefs();
// Moves at every write of `key` through Prefs() (set, removed), at every removal of all keys and
// when a store is installed; writes of other keys leave it. The counter lives as long as the
// process, so a reader of one key asked for on every event may hold its address and keep what it
// read across the other keys' writes.
const std::uint64_t& PrefsKeyStamp(const std::string& key);
// Installs a store; returns the previous one. A null store restores a fresh in-memory one.
std::unique_ptr<PreferenceStore> SetPrefs(std::unique_ptr<PreferenceStore> store);

}  // namespace engine
