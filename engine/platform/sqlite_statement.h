#pragma once
// A prepared statement that finalizes itself; used by the SQLite stores only.
#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
    }
    ~SqliteStatement() { sqlite3_finalize(_stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Ok() const { return _stmt != nullptr; }
    sqlite3_stmt* Get() const { return _stmt; }

    // Binds keep their own copy of the text (SQLITE_TRANSIENT), so temporaries are safe.
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void BindInt(int index, long long value) { sqlite3_bind_int64(_stmt, index, value); }
    void BindDouble(int index, double value) { sqlite3_bind_double(_stmt, index, value); }

    // Runs a statement that returns no rows; true on success. Leaves it ready for new binds.
    bool Run() {
        int rc = sqlite3_step(_stmt);
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        return rc == SQLITE_DONE;
    }
    int Step() { return sqlite3_step(_stmt); }

    std::string ColumnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        int size = sqlite3_column_bytes(_stmt, column);
        return text ? std::string(text, static_cast<size_t>(size)) : std::string();
    }

private:
    sqlite3_stmt* _stmt = nullptr;
};

// The game's own words for why the database refused something; SQLite's texts ("cannot rollback -
// no transaction is active") say what happened inside it, not what the player can do about it.
inline std::string DescribeSqliteFailure(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_IOERR:
            return "the disk refused a read or a write";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return "the file is damaged";
        case SQLITE_READONLY:
            return "the file or its folder cannot be written";
        case SQLITE_CANTOPEN:
            return "the file or one beside it cannot be opened";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "no permission for the file";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds the file";
        case SQLITE_NOMEM:
            return "out of memory";
        case SQLITE_TOOBIG:
            return "a value is too large";
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_SCHEMA:
        case SQLITE_ERROR:
            return "the file does not hold what this game expects";
        default:
            return "the database failed (code " + std::to_string(code) + ")";
    }
}

}  // namespace engine
