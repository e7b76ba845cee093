#include "engine/platform/sqlite_preference_store.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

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
    _file->Fold();  // the cache starts from the database with all the log holds
    const std::vector<std::string> unreadable = Load();
    _file->AddWriter(this);
    // Removed once, so the next start neither meets nor warns about them again.
    for (const std::string& key : unreadable) SqlitePreferenceStore::DeleteKey(key);
}

SqlitePreferenceStore::~SqlitePreferenceStore() { _file->RemoveWriter(this); }

namespace {

// A number as the declared type wants it: an int key keeps a whole number in the int range as an
// int, a float key keeps a number in the float range as a float; anything else stays a double.
SqlitePreferenceStore::Value NumberFor(StoredType type, double number) {
    if (type == StoredType::Int && number >= std::numeric_limits<int>::min() &&
        number <= std::numeric_limits<int>::max() && std::floor(number) == number) {
        return static_cast<int>(number);
    }
    // A whole number a float cannot hold exactly (16777217) stays a double, so a count is not
    // silently moved to its neighbour.
    if (type == StoredType::Float && std::isfinite(number) &&
        std::fabs(number) <= std::numeric_limits<float>::max()) {
        const auto asFloat = static_cast<float>(number);
        const bool wholeButInexact =
            std::floor(number) == number && static_cast<double>(asFloat) != number;
        if (!wholeButInexact) return asFloat;
    }
    return number;
}

std::optional<double> ParseNumber(const std::string& text) {
    double number = 0.0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    if (begin < end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, number);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return number;
}

// Earlier saves kept a NaN as its bit pattern in an integer column; such a row is no number.
bool IsNanBitPattern(sqlite3_int64 stored) {
    if (stored < 0 || stored > 0xffffffffLL) return false;
    return std::isnan(std::bit_cast<float>(static_cast<uint32_t>(stored)));
}

}  // namespace

std::vector<std::string> SqlitePreferenceStore::Load() {
    std::vector<std::string> notText;
    SqliteStatement select(_file->Handle(), "SELECT key, type, value FROM prefs");
    if (!select.Ok()) {
        _file->ReportWriteResult(false, "the preference table (read)");
        return notText;
    }
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        std::string key = select.ColumnText(0);
        const int typeCode = sqlite3_column_int(select.Get(), 1);
        const int column = sqlite3_column_type(select.Get(), 2);
        // Every text the game holds must be UTF-8: a JSON writer (the state dump, an export, a
        // recording) cannot take any other byte.
        const bool textColumn = column == SQLITE_TEXT;
        if (!IsUtf8(key) || (textColumn && !IsUtf8(select.ColumnText(2)))) {
            Log::Warning("save file ", _file->Path().string(), ": preference \"",
                         PrintableText(key),
                         "\" is not valid UTF-8 text; it is removed and reads as its default");
            notText.push_back(std::move(key));
            continue;
        }
        const auto type = static_cast<StoredType>(typeCode);
        const bool numeric = type == StoredType::Int || type == StoredType::Float;
        // A value edited by hand may carry another SQLite type than the game writes: an integer
        // under a float key, a real or a text holding a number under an int key. It reads as
        // the number it holds.
        std::optional<Value> value;
        if (numeric && column == SQLITE_INTEGER) {
            const sqlite3_int64 stored = sqlite3_column_int64(select.Get(), 2);
            if (!(type == StoredType::Float && IsNanBitPattern(stored))) {
                value = NumberFor(type, static_cast<double>(stored));
            }
        } else if (numeric && column == SQLITE_FLOAT) {
            value = NumberFor(type, sqlite3_column_double(select.Get(), 2));
        } else if (numeric && column == SQLITE_TEXT) {
            if (auto number = ParseNumber(select.ColumnText(2))) value = NumberFor(type, *number);
        } else if (type == StoredType::String &&
                   (column == SQLITE_TEXT || column == SQLITE_INTEGER || column == SQLITE_FLOAT)) {
            value = select.ColumnText(2);
        }
        if (value) {
            _values[key] = std::move(*value);
        } else {
            Log::Warning("save file ", _file->Path().string(), ": preference \"", key,
                         "\" has an unreadable value and reads as missing");
        }
    }
    if (rc != SQLITE_DONE) {
        Log::Error("save file ", _file->Path().string(), ": reading preferences stopped: ",
                   DescribeSqliteFailure(sqlite3_extended_errcode(_file->Handle())));
    }
    return notText;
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

std::optional<double> SqlitePreferenceStore::GetNumber(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    if (const double* v = std::get_if<double>(&it->second)) return *v;
    return std::nullopt;
}

std::string SqlitePreferenceStore::GetString(const std::string& key,
                                             const std::string& defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) { Write(key, value); }
void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("save file ", _file->Path().string(), ": preference \"", key, "\": ", value,
                   " is not a finite number; not stored");
        return;
    }
    Write(key, value);
}
void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

void SqlitePreferenceStore::Write(const std::string& key, Value value) {
    if (std::holds_alternative<double>(value)) {
        GAME_ASSERT(false, "only numbers read from the file are doubles; nothing writes one");
        return;
    }
    // The cache follows even when the disk refused, so this session plays on consistently.
    _values.insert_or_assign(key, std::move(value));
    _writes.Written(*_file, key, "preference", [this](const std::string& k) { return Store(k); });
}

bool SqlitePreferenceStore::Store(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _delete.BindText(1, key);
        return _delete.Run();
    }
    // A number beyond int and float only comes from the file; it is never written back.
    if (std::holds_alternative<double>(it->second)) return true;
    _upsert.BindText(1, key);
    if (const int* i = std::get_if<int>(&it->second)) {
        _upsert.BindInt(2, static_cast<int>(StoredType::Int));
        _upsert.BindInt(3, *i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
        _upsert.BindInt(2, static_cast<int>(StoredType::Float));
        _upsert.BindDouble(3, *f);
    } else {
        _upsert.BindInt(2, static_cast<int>(StoredType::String));
        _upsert.BindText(3, std::get<std::string>(it->second));
    }
    return _upsert.Run();
}

void SqlitePreferenceStore::AppendAction(FrameRecord& record) {
    if (_writes.actionRemovedAll()) record.DeleteAllPrefs();
    for (const std::string& key : _writes.actionKeys()) {
        auto it = _values.find(key);
        if (it == _values.end()) {
            record.DeletePref(key);
        } else if (const int* i = std::get_if<int>(&it->second)) {
            record.SetInt(key, *i);
        } else if (const float* f = std::get_if<float>(&it->second)) {
            record.SetFloat(key, *f);
        } else if (const std::string* text = std::get_if<std::string>(&it->second)) {
            record.SetString(key, *text);
        }
    }
}

void SqlitePreferenceStore::ForgetAction() { _writes.ForgetAction(); }

void SqlitePreferenceStore::WriteUnsavedAgain() {
    _writes.WriteUnsavedAgain(
        *_file, "preference", "the removal of all preferences",
        [this](const std::string& key) { return Store(key); }, [this] { return _deleteAll.Run(); });
}

void SqlitePreferenceStore::ForgetUnsaved() { _writes.ForgetUnsaved(); }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    _writes.Written(*_file, key, "the removal of preference",
                    [this](const std::string& k) { return Store(k); });
}

void SqlitePreferenceStore::DeleteAll() {
    _values.clear();
    _writes.AllRemoved(*_file, "the removal of all preferences",
                       [this] { return _deleteAll.Run(); });
}

}  // namespace engine
