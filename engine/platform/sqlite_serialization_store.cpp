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
    _file->Fold();  // the cache starts from the database with all the log holds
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
    Written(key, "saved value");
}

void SqliteSerializationStore::Written(const std::string& key, std::string_view what) {
    const SaveFile::WriteMode mode = _file->BeforeWrite();
    // Without a log a refused action is written again from these keys.
    if (mode != SaveFile::WriteMode::Alone && !_file->Logging() && !_unsaved.contains(key)) {
        _unsaved.insert(key);
    }
    if (mode != SaveFile::WriteMode::Later) {
        _file->ReportWriteResult(Store(key), what, key);
    } else if (std::find(_actionKeys.begin(), _actionKeys.end(), key) == _actionKeys.end()) {
        _actionKeys.push_back(key);
    }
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

void SqliteSerializationStore::AppendAction(FrameRecord& record) {
    if (_actionDeleteAll) record.DeleteAllSerialized();
    for (const std::string& key : _actionKeys) {
        auto it = _values.find(key);
        if (it == _values.end()) {
            record.DeleteSerialized(key);
        } else {
            record.SetSerialized(key, it->second);
        }
    }
}

void SqliteSerializationStore::ForgetAction() {
    _actionKeys.clear();
    _actionDeleteAll = false;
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
    ForgetAction();
}

std::optional<std::string> SqliteSerializationStore::Load(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void SqliteSerializationStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    Written(key, "the removal of saved value");
}

void SqliteSerializationStore::DeleteAll() {
    _values.clear();
    const SaveFile::WriteMode mode = _file->BeforeWrite();
    if (mode != SaveFile::WriteMode::Alone) {
        _unsaved.clear();
        _unsavedDeleteAll = true;
    }
    if (mode != SaveFile::WriteMode::Later) {
        _file->ReportWriteResult(_deleteAll.Run(), "the removal of all saved values");
    } else {
        _actionKeys.clear();
        _actionDeleteAll = true;
    }
}

}  // namespace engine
