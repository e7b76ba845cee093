#include "engine/platform/sqlite_serialization_store.h"

#include <nlohmann/json.hpp>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {
namespace {
sqlite3* HandleOf(const std::shared_ptr<SaveFile>& file) {
    GAME_ASSERT(file != nullptr, "a serialization store needs an open save file");
    return file->Handle();
}
}  // namespace

SqliteSerializationStore::SqliteSerializationStore(std::shared_ptr<SaveFile> file)
    : _file(std::move(file)),
      _upsert(HandleOf(_file),
              "INSERT INTO serialized(key, json) VALUES(?1, ?2) "
              "ON CONFLICT(key) DO UPDATE SET json = excluded.json"),
      _delete(HandleOf(_file), "DELETE FROM serialized WHERE key = ?1"),
      _deleteAll(HandleOf(_file), "DELETE FROM serialized") {
    GAME_ASSERT(_upsert.Ok() && _delete.Ok() && _deleteAll.Ok(), "save file schema out of date");
    SqliteStatement select(_file->Handle(), "SELECT key, json FROM serialized");
    if (!select.Ok()) return;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        std::string key = select.ColumnText(0);
        std::string json = select.ColumnText(1);
        if (!nlohmann::json::accept(json)) {
            Log::Warning("save file ", _file->Path().string(), ": saved value \"", key,
                         "\" is not valid JSON and reads as missing");
            continue;
        }
        _values.emplace(std::move(key), std::move(json));
    }
    if (rc != SQLITE_DONE) {
        Log::Error("save file ", _file->Path().string(),
                   ": reading saved values stopped: ", sqlite3_errmsg(_file->Handle()));
    }
}

void SqliteSerializationStore::Save(const std::string& key, const std::string& json) {
    if (!nlohmann::json::accept(json)) {
        Log::Error("saved value \"", key, "\" refused: it is not valid JSON");
        return;
    }
    _upsert.BindText(1, key);
    _upsert.BindText(2, json);
    _file->BeforeWrite();
    _file->ReportWriteResult(_upsert.Run(), "saved value \"" + key + "\"");
    _values.insert_or_assign(key, json);
}

std::optional<std::string> SqliteSerializationStore::Load(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void SqliteSerializationStore::DeleteKey(const std::string& key) {
    _delete.BindText(1, key);
    _file->BeforeWrite();
    _file->ReportWriteResult(_delete.Run(), "the removal of saved value \"" + key + "\"");
    _values.erase(key);
}

void SqliteSerializationStore::DeleteAll() {
    _file->BeforeWrite();
    _file->ReportWriteResult(_deleteAll.Run(), "the removal of all saved values");
    _values.clear();
}

}  // namespace engine
