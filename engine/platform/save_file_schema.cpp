// The save's two tables: checked column by column, rebuilt in one transaction when their shape
// is another, and a file of nobody's looked at for tables that are not ours.
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/save_file_parts.h"
#include "engine/platform/sqlite_statement.h"

namespace engine::save_parts {
namespace {

struct ColumnShape {
    const char* name;
    const char* type;
    bool notNull;
    bool primaryKey;
};
struct TableShape {
    const char* name;
    std::vector<ColumnShape> columns;
    const char* create;
    const char* copy;  // the rows a repaired table keeps, from a table or view of the same name
};
const TableShape kTables[] = {
    {"prefs",
     {{"key", "TEXT", true, true}, {"type", "INTEGER", true, false}, {"value", "", false, false}},
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
     "INSERT OR REPLACE INTO prefs(key, type, value) SELECT key, type, value FROM old_prefs"
     " WHERE key IS NOT NULL AND type IS NOT NULL"},
    {"serialized",
     {{"key", "TEXT", true, true}, {"json", "TEXT", true, false}},
     "CREATE TABLE serialized(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL)",
     "INSERT OR REPLACE INTO serialized(key, json) SELECT key, json FROM old_serialized"
     " WHERE key IS NOT NULL AND json IS NOT NULL"},
};

// Names and kinds of everything in the schema except SQLite's own entries.
Attempt SchemaObjects(sqlite3* db, std::vector<std::pair<std::string, std::string>>& out) {
    SqliteStatement stmt(db, "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'");
    if (!stmt.Ok()) return FromCode(sqlite3_errcode(db), "checking its tables");
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW)
        out.emplace_back(stmt.ColumnText(0), stmt.ColumnText(1));
    if (rc != SQLITE_DONE) return FromCode(rc, "checking its tables");
    return {};
}

bool IsOurName(const std::string& name) { return name == "prefs" || name == "serialized"; }

std::string ForeignObject(const std::string& type, const std::string& name) {
    std::string text = "not a save file of this game (it has a ";
    text.append(type).append(" ").append(name).append(")");
    return text;
}

// True when the table is exactly ours: its columns, their types, NOT NULL and the key.
Attempt TableIsExact(sqlite3* db, const TableShape& table, bool& exact) {
    exact = false;
    SqliteStatement kind(db, "SELECT type FROM sqlite_schema WHERE name = ?1");
    if (!kind.Ok()) return FromCode(sqlite3_errcode(db), "checking its tables");
    kind.BindText(1, table.name);
    int rc = kind.Step();
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return FromCode(rc, "checking its tables");
    if (kind.ColumnText(0) != "table") return {};

    SqliteStatement stmt(db,
                         "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info(?1)"
                         " ORDER BY cid");
    if (!stmt.Ok()) return FromCode(sqlite3_errcode(db), "checking its tables");
    stmt.BindText(1, table.name);
    size_t index = 0;
    bool same = true;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
        if (index >= table.columns.size()) {
            same = false;
            ++index;
            continue;
        }
        const ColumnShape& want = table.columns[index++];
        same = same && stmt.ColumnText(0) == want.name && stmt.ColumnText(1) == want.type &&
               (sqlite3_column_int(stmt.Get(), 2) != 0) == want.notNull &&
               (sqlite3_column_int(stmt.Get(), 3) != 0) == want.primaryKey;
    }
    if (rc != SQLITE_DONE) return FromCode(rc, "checking its tables");
    exact = same && index == table.columns.size();
    return {};
}

// Rebuilds our two tables in one transaction, keeping every row that has what the game reads:
// a table without its key, with extra columns, or a view in its place turns into the real
// table. A missing column cannot be repaired and leaves the file as it was.
Attempt RepairSchema(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& objects) {
    auto dropOthers = [&](const std::string& kind, const char* keyword) {
        std::string out;
        for (const auto& [type, name] : objects) {
            if (type != kind || IsOurName(name)) continue;
            std::string quoted;
            for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += std::string("DROP ") + keyword + " IF EXISTS \"" + quoted + "\";";
        }
        return out;
    };
    auto kindOf = [&](const char* wanted) {
        for (const auto& [type, name] : objects) {
            if (name == wanted) return type;
        }
        return std::string();
    };
    // Triggers first, then our views are read into tables before the tables they read go;
    // indexes go with their tables.
    std::string sql = "BEGIN IMMEDIATE;" + dropOthers("trigger", "TRIGGER");
    for (const TableShape& table : kTables) {
        if (kindOf(table.name) != "view") continue;
        sql += std::string("CREATE TEMP TABLE old_") + table.name + " AS SELECT * FROM " +
               table.name + "; DROP VIEW " + table.name + ";";
    }
    sql += dropOthers("view", "VIEW");
    for (const TableShape& table : kTables) {
        if (kindOf(table.name) != "table") continue;
        sql += std::string("ALTER TABLE ") + table.name + " RENAME TO old_" + table.name + ";";
    }
    sql += dropOthers("table", "TABLE");
    for (const TableShape& table : kTables) {
        sql += std::string(table.create) + ";";
        if (kindOf(table.name).empty()) continue;
        sql += std::string(table.copy) + "; DROP TABLE old_" + table.name + ";";
    }
    sql += "PRAGMA application_id=1296323414; PRAGMA user_version=1; COMMIT;";
    static_assert(kApplicationId == 1296323414);
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    std::string message = DescribeSqliteFailure(rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY) return FromCode(rc, "repairing the tables");
    return {OpenOutcome::Damaged, "its tables cannot be repaired: " + message};
}

}  // namespace

Attempt PrepareSchema(sqlite3* db, bool ours) {
    std::vector<std::pair<std::string, std::string>> objects;
    if (Attempt a = SchemaObjects(db, objects); a.outcome != OpenOutcome::Ok) return a;
    bool repairNeeded = false;
    for (const auto& [type, name] : objects) {
        if (type == "index") continue;
        if (type == "table" && IsOurName(name)) continue;
        if (!ours && !(type == "view" && IsOurName(name))) {
            return {OpenOutcome::Foreign, ForeignObject(type, name)};
        }
        repairNeeded = true;
    }
    for (const TableShape& table : kTables) {
        bool exact = false;
        if (Attempt a = TableIsExact(db, table, exact); a.outcome != OpenOutcome::Ok) return a;
        repairNeeded = repairNeeded || !exact;
    }
    if (!repairNeeded && ours) return {};
    // A file that has no tables yet is being made (a kill in its first transaction leaves one).
    if (repairNeeded && ours && !objects.empty()) {
        Log::Warning("save file tables are not in their expected shape; they are rebuilt");
    }
    if (Attempt a = RepairSchema(db, objects); a.outcome != OpenOutcome::Ok) return a;
    for (const TableShape& table : kTables) {
        bool exact = false;
        if (Attempt a = TableIsExact(db, table, exact); a.outcome != OpenOutcome::Ok) return a;
        if (!exact) return {OpenOutcome::Damaged, std::string("table ") + table.name + " is wrong"};
    }
    return {};
}

// Looks at a file whose header does not mark it as ours without changing anything in it.
Attempt InspectUnmarked(const fs::path& path) {
    sqlite3* db = nullptr;
    const std::string uri = ImmutableUri(path);
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Attempt result;
    if (rc != SQLITE_OK) {
        result = FromCode(rc, "inspecting");
    } else {
        std::vector<std::pair<std::string, std::string>> objects;
        result = SchemaObjects(db, objects);
        for (const auto& [type, name] : objects) {
            if (result.outcome != OpenOutcome::Ok) break;
            if (!IsOurName(name) && type != "index") {
                result = {OpenOutcome::Foreign, ForeignObject(type, name)};
            }
        }
    }
    sqlite3_close_v2(db);
    return result;
}

}  // namespace engine::save_parts
