#include "engine/platform/sqlite_serialization_store.h"

#include <algorithm>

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
    _file->AddWriter(this);
}

SqliteSerializationStore::~SqliteSerializationStore() { _file->RemoveWriter(this); }

void SqliteSerializationStore::Save(const std::string& key, const std::string& json) {
    if (!nlohmann::json::accept(json)) {
        Log::Error("saved value \"", key, "\" refused: it is not valid JSON");
        return;
    }
    _values.insert_or_assign(key, json);
    NoteUnsaved(key);
    if (_file->BeforeWrite()) _file->ReportWriteResult(Store(key), "saved value", key);
}

bool SqliteSerializationStore::Store(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _delete.BindText(1, key);
        return _delete.Run();
    }
    _upsert.BindText(1, key);
    _upsert.BindText(2, it->second);
    return _upsert.Run();
}

void SqliteSerializationStore::NoteUnsaved(const std::string& key) {
    if (!_file->InAction()) return;
    if (std::find(_unsaved.begin(), _unsaved.end(), key) == _unsaved.end()) _unsaved.push_back(key);
}

void SqliteSerializationStore::WriteUnsavedAgain() {
    if (_unsavedDeleteAll) {
        _file->ReportWriteResult(_deleteAll.Run(), "the removal of all saved values");
    }
    for (const std::string& key : _unsaved)
        _file->ReportWriteResult(Store(key), "saved value", key);
}

void SqliteSerializationStore::ForgetUnsaved() {
    _unsaved.clear();
    _unsavedDeleteAll = false;
}

std::optional<std::string> SqliteSerializationStore::Load(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void SqliteSerializationStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    NoteUnsaved(key);
    if (_file->BeforeWrite()) {
        _file->ReportWriteResult(Store(key), "the removal of saved value", key);
    }
}

void SqliteSerializationStore::DeleteAll() {
    _values.clear();
    if (_file->InAction()) {
        _unsaved.clear();
        _unsavedDeleteAll = true;
    }
    if (_file->BeforeWrite()) {
        _file->ReportWriteResult(_deleteAll.Run(), "the removal of all saved values");
    }
}

}  // namespace engine
