#include "engine/platform/sqlite_preference_store.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// The type column; fixed numbers, they are in players' files.
enum class StoredType { Int = 0, Float = 1, String = 2 };

sqlite3* HandleOf(const std::shared_ptr<SaveFile>& file) {
    GAME_ASSERT(file != nullptr, "a preference store needs an open save file");
    return file->Handle();
}
}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::shared_ptr<SaveFile> file)
    : _file(std::move(file)),
      _upsert(HandleOf(_file),
              "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
      _delete(HandleOf(_file), "DELETE FROM prefs WHERE key = ?1"),
      _deleteAll(HandleOf(_file), "DELETE FROM prefs") {
    GAME_ASSERT(_upsert.Ok() && _delete.Ok() && _deleteAll.Ok(), "save file schema out of date");
    Load();
}

void SqlitePreferenceStore::Load() {
    SqliteStatement select(_file->Handle(), "SELECT key, type, value FROM prefs");
    if (!select.Ok()) {
        _file->ReportWriteResult(false, "the preference table (read)");
        return;
    }
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        std::string key = select.ColumnText(0);
        int type = sqlite3_column_int(select.Get(), 1);
        int column = sqlite3_column_type(select.Get(), 2);
        if (type == static_cast<int>(StoredType::Int) && column == SQLITE_INTEGER) {
            _values[key] = static_cast<int>(sqlite3_column_int64(select.Get(), 2));
        } else if (type == static_cast<int>(StoredType::Float) && column == SQLITE_FLOAT) {
            _values[key] = static_cast<float>(sqlite3_column_double(select.Get(), 2));
        } else if (type == static_cast<int>(StoredType::Float) && column == SQLITE_INTEGER) {
            _values[key] =
                std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(select.Get(), 2)));
        } else if (type == static_cast<int>(StoredType::String) && column == SQLITE_TEXT) {
            _values[key] = select.ColumnText(2);
        } else {
            Log::Warning("save file ", _file->Path().string(), ": preference \"", key,
                         "\" has an unreadable value and reads as missing");
        }
    }
    if (rc != SQLITE_DONE) {
        Log::Error("save file ", _file->Path().string(),
                   ": reading preferences stopped: ", sqlite3_errmsg(_file->Handle()));
    }
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string SqlitePreferenceStore::GetString(const std::string& key,
                                             const std::string& defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) { Write(key, value); }
void SqlitePreferenceStore::SetFloat(const std::string& key, float value) { Write(key, value); }
void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

void SqlitePreferenceStore::Write(const std::string& key, Value value) {
    _upsert.BindText(1, key);
    if (const int* i = std::get_if<int>(&value)) {
        _upsert.BindInt(2, static_cast<int>(StoredType::Int));
        _upsert.BindInt(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        _upsert.BindInt(2, static_cast<int>(StoredType::Float));
        // SQLite turns a NaN into NULL, so a NaN keeps its exact bits as an integer instead.
        if (std::isnan(*f)) {
            _upsert.BindInt(3, std::bit_cast<uint32_t>(*f));
        } else {
            _upsert.BindDouble(3, *f);
        }
    } else {
        _upsert.BindInt(2, static_cast<int>(StoredType::String));
        _upsert.BindText(3, std::get<std::string>(value));
    }
    _file->BeforeWrite();
    _file->ReportWriteResult(_upsert.Run(), "preference \"" + key + "\"");
    // The cache follows even when the disk refused, so this session plays on consistently.
    _values.insert_or_assign(key, std::move(value));
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    _delete.BindText(1, key);
    _file->BeforeWrite();
    _file->ReportWriteResult(_delete.Run(), "the removal of preference \"" + key + "\"");
    _values.erase(key);
}

void SqlitePreferenceStore::DeleteAll() {
    _file->BeforeWrite();
    _file->ReportWriteResult(_deleteAll.Run(), "the removal of all preferences");
    _values.clear();
}

}  // namespace engine
