#pragma once
// The serialization store on disk: JSON text by key in the save file's second table, cached
// like the preference store and written before Save returns. One store per SaveFile.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/save_file.h"
#include "engine/platform/serialization_store.h"
#include "engine/platform/sqlite_statement.h"
#include "engine/platform/store_writes.h"

namespace engine {

class SqliteSerializationStore : public SerializationStore, private SaveFile::Writer {
public:
    explicit SqliteSerializationStore(std::shared_ptr<SaveFile> file);
    ~SqliteSerializationStore() override;
    SqliteSerializationStore(const SqliteSerializationStore&) = delete;
    SqliteSerializationStore& operator=(const SqliteSerializationStore&) = delete;

    // Text that is not valid JSON is refused with an error log; the old value stays.
    void Save(const std::string& key, const std::string& json) override;
    std::optional<std::string> Load(const std::string& key) override;
    bool HasKey(const std::string& key) override { return _values.contains(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    // Runs the upsert of the key's text, or its removal when the cache has none.
    bool Store(const std::string& key);
    void AppendAction(FrameRecord& record) override;
    void ForgetAction() override;
    void WriteUnsavedAgain() override;
    void ForgetUnsaved() override;

    std::shared_ptr<SaveFile> _file;
    SqliteStatement _upsert;
    SqliteStatement _delete;
    SqliteStatement _deleteAll;
    std::map<std::string, std::string, std::less<>> _values;
    StoreWrites _writes;
};

}  // namespace engine
