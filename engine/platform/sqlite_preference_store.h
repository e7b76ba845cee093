#pragma once
// The player's preference store on disk: reads come from a cache filled at open, and every
// setter has written its value to the save file before it returns (inside an action, the end of
// the action writes it; a refused action is written again from the cache at the next end of an
// action). One store per SaveFile.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/preference_store.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_statement.h"
#include "engine/platform/store_writes.h"

namespace engine {

class SqlitePreferenceStore : public PreferenceStore, private SaveFile::Writer {
public:
    explicit SqlitePreferenceStore(std::shared_ptr<SaveFile> file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    std::optional<double> GetNumber(const std::string& key) override;
    bool HasKey(const std::string& key) override { return _values.contains(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Actions and backups are the file's, so serialization writes inside a scope join it.
    void BeginAction() override { _file->BeginAction(); }
    void EndAction() override { _file->EndAction(); }
    void KeepBackup() override { _file->Backup(); }
    bool WritesRefused() const override { return _file->WritesRefused(); }

    // A double is a number the file holds under an int or float key that fits neither type (an
    // edited 1e300, a level beyond the int range): GetInt and GetFloat answer their default for
    // it, GetNumber tells the checked reader what was there.
    using Value = std::variant<int, float, std::string, double>;

private:
    void Write(const std::string& key, Value value);
    // Runs the upsert of the key's value, or its removal when the cache has none.
    bool Store(const std::string& key);
    void AppendAction(FrameRecord& record) override;
    void ForgetAction() override;
    void WriteUnsavedAgain() override;
    void ForgetUnsaved() override;
    // Fills the cache; the keys of rows that are not UTF-8 text, to be removed.
    std::vector<std::string> Load();

    std::shared_ptr<SaveFile> _file;
    SqliteStatement _upsert;
    SqliteStatement _delete;
    SqliteStatement _deleteAll;
    std::map<std::string, Value, std::less<>> _values;
    StoreWrites _writes;
};

}  // namespace engine
