#pragma once
// The string-keyed preference store: int, float and string values with a default on read, a key
// test, delete one and delete all. The game reaches the store in force through Prefs().
#include <memory>
#include <string>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Writes between BeginAction and the matching EndAction reach the disk together or not at
    // all; scopes nest. A store without a file has nothing to group.
    virtual void BeginAction() {}
    virtual void EndAction() {}
    // Keeps a copy of the save as it is now (after a won level, once a day).
    virtual void KeepBackup() {}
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
// Installs a store; returns the previous one. A null store restores a fresh in-memory one.
std::unique_ptr<PreferenceStore> SetPrefs(std::unique_ptr<PreferenceStore> store);

}  // namespace engine
