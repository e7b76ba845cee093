/*
 * Keeps saved JSON text by key, with a cache in front of a database table. The constructor loads
 * the readable rows into `_values`, and from then on reads are answered from there alone. A write
 * changes the cache first and then goes through `_writes`, which either runs a statement at once
 * or remembers the key until the action's frame record is filled. Both paths take the text from
 * the cache when they run, so the cache must be up to date before `_writes` is told.
 */
#include "engine/platform/sqlite_serialization_store.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace engine {
namespace {
// Checked here because the initializers below use the file before the constructor's body runs.
sqlite3* HandleOf(const std::shared_ptr<SaveFile>& file) {
    GAME_ASSERT(file != nullptr, "a serialization store needs an open save file");
    return file->Handle();
}
}  // namespace

// `_file` is declared before the statements, so it is set when they are prepared and outlives them
// on destruction.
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
    // Collected rather than deleted in the loop, so the table does not change under the select
    // that is reading it.
    std::vector<std::string> unreadable;
    int rc = SQLITE_DONE;
    while (select.Ok() && (rc = select.Step()) == SQLITE_ROW) {
        std::string key = select.ColumnText(0);
        std::string json = select.ColumnText(1);
        // The JSON reader refuses text that is not UTF-8, which no JSON writer could take, but it
        // stops at a zero byte: what follows one is checked here.
        if (!IsUtf8(key) || !IsUtf8(json) || json.find('\0') != std::string::npos ||
            !nlohmann::json::accept(json)) {
            Log::Warning("save file ", _file->Path().string(), ": saved value \"",
                         PrintableText(key),
                         "\" is not valid JSON text; it is removed and reads as missing");
            unreadable.push_back(std::move(key));
            continue;
        }
        _values.emplace(std::move(key), std::move(json));
    }
    // Rows read before a failure stay cached; the others read as missing.
    if (rc != SQLITE_DONE) {
        Log::Error("save file ", _file->Path().string(), ": reading saved values stopped: ",
                   DescribeSqliteFailure(sqlite3_extended_errcode(_file->Handle())));
    }
    // Registered before the removals below, since each may be an action whose record is filled
    // through AppendAction.
    _file->AddWriter(this);
    // Removed once, so the next start neither meets nor warns about them again.
    for (const std::string& key : unreadable) SqliteSerializationStore::DeleteKey(key);
}

// Unregistered while the members still exist, so the file cannot call into a half-destroyed store.
SqliteSerializationStore::~SqliteSerializationStore() { _file->RemoveWriter(this); }

void SqliteSerializationStore::Save(const std::string& key, const std::string& json) {
    if (!nlohmann::json::accept(json)) {
        Log::Error("saved value \"", key, "\" refused: it is not valid JSON");
        return;
    }
    _values.insert_or_assign(key, json);
    _writes.Written(*_file, key, "saved value", [this](const std::string& k) { return Store(k); });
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

// The removal of everything goes first, or it would wipe keys written after it. Save a, DeleteAll,
// Save b within one action records the removal and then b; a key saved twice is recorded once,
// with its last text.
void SqliteSerializationStore::AppendAction(FrameRecord& record) {
    if (_writes.actionRemovedAll()) record.DeleteAllSerialized();
    for (const std::string& key : _writes.actionKeys()) {
        auto it = _values.find(key);
        if (it == _values.end()) {
            record.DeleteSerialized(key);
        } else {
            record.SetSerialized(key, it->second);
        }
    }
}

void SqliteSerializationStore::ForgetAction() { _writes.ForgetAction(); }

// Uses the current cached text, not the text of each earlier write. The lists stay as they are
// until ForgetUnsaved.
void SqliteSerializationStore::WriteUnsavedAgain() {
    _writes.WriteUnsavedAgain(
        *_file, "saved value", "the removal of all saved values",
        [this](const std::string& key) { return Store(key); }, [this] { return _deleteAll.Run(); });
}

void SqliteSerializationStore::ForgetUnsaved() { _writes.ForgetUnsaved(); }

std::optional<std::string> SqliteSerializationStore::Load(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

// A key absent from the cache still gets its delete run, which the constructor needs for rows it
// refused to cache.
void SqliteSerializationStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    _writes.Written(*_file, key, "the removal of saved value",
                    [this](const std::string& k) { return Store(k); });
}

void SqliteSerializationStore::DeleteAll() {
    _values.clear();
    _writes.AllRemoved(*_file, "the removal of all saved values",
                       [this] { return _deleteAll.Run(); });
}

}  // namespace engine
