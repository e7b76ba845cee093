#pragma once
// One player's save: a SQLite database file holding the preference table and the serialization
// table. Open() repairs what it can: a file that is not a usable save is moved aside and a fresh
// one is started. Both stores hold the SaveFile, so the connection lives as long as either store.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

enum class SaveDurability {
    // Every returned write survives the game being killed; after a power cut the file is still
    // sound but the last moments of play may be missing. (WAL, synchronous=NORMAL.)
    ProcessCrash = 0,
    // Every returned write also survives a power cut: one disk flush per write. (WAL, FULL.)
    PowerLoss = 1,
};

class SaveFile {
public:
    // Opens or creates the file. Returns null only when not even a fresh file can be created
    // (for example an unwritable folder); the reason is in the error log.
    static std::shared_ptr<SaveFile> Open(const std::filesystem::path& path,
                                          SaveDurability durability = SaveDurability::ProcessCrash);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    sqlite3* Handle() const { return _db; }
    const std::filesystem::path& Path() const { return _path; }
    // Where a damaged file was moved at this open, if one was.
    const std::optional<std::filesystem::path>& MovedAside() const { return _movedAside; }

    // Runs statements without parameters (schema, pragmas); false and an error log on failure.
    bool Execute(const char* sql);
    // Counts failed writes so a full disk is reported once, not at every kill of a battle.
    void ReportWriteResult(bool ok, const std::string& what);

private:
    SaveFile(sqlite3* db, std::filesystem::path path);

    sqlite3* _db = nullptr;
    std::filesystem::path _path;
    std::optional<std::filesystem::path> _movedAside;
    long _failedWrites = 0;
};

}  // namespace engine
