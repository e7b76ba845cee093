#pragma once
// The save's frame log (save.db-frames): each ended game action appended as one record, so a
// killed game loses nothing of an ended frame without a database commit per frame. The file is
// mapped shared: a record is in the system's file cache as soon as it is copied, which a killed
// process does not take back (a power cut may; the database is sound either way). SaveFile folds
// the log into the database now and then (and at close) and replays it when it opens a save. A
// record is whole or ignored: each carries a checksum over the log's generation, its length and its
// bytes, so a torn last record and the records of a log that was folded and started again read as
// the end of the log.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One write of a logged action, as the replay applies it.
struct LoggedWrite {
    enum class Kind : std::uint8_t {
        SetPref = 1,
        DeletePref = 2,
        DeleteAllPrefs = 3,
        SetSerialized = 4,
        DeleteSerialized = 5,
        DeleteAllSerialized = 6,
    };
    // The prefs table's type column: 0 int, 1 float, 2 string.
    enum class Type : std::uint8_t { Int = 0, Float = 1, String = 2 };
    Kind kind = Kind::SetPref;
    std::string key;
    Type type = Type::Int;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
    std::string text;  // a string preference or a serialized value's JSON
};

// The bytes of one action, built by the stores at the end of the action.
class FrameRecord {
public:
    void Clear() { _bytes.clear(); }
    bool Empty() const { return _bytes.empty(); }
    const std::string& Bytes() const { return _bytes; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeletePref(std::string_view key);
    void DeleteAllPrefs();
    void SetSerialized(std::string_view key, std::string_view json);
    void DeleteSerialized(std::string_view key);
    void DeleteAllSerialized();

private:
    void Op(LoggedWrite::Kind kind, std::string_view key);
    void Text(std::string_view text);

    std::string _bytes;
};

class FrameLog {
public:
    // What a log on disk holds.
    struct Contents {
        std::vector<LoggedWrite> writes;  // of its whole records, in order
        std::string problem;              // set when the file is not a log this game reads
        bool newer = false;               // written by a newer game
    };
    static Contents Read(const std::filesystem::path& logPath);
    // A fresh, empty log in place of any file at the path, its first bytes written as zeros and
    // mapped (written first, so the disk has their room before a record lands there); null
    // when it cannot be made.
    static std::unique_ptr<FrameLog> Create(const std::filesystem::path& logPath,
                                            std::size_t reserveBytes);
    static std::filesystem::path PathFor(const std::filesystem::path& savePath);

    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Appends the record: a copy into the mapped bytes, or a write past them; false when the
    // disk took less than all of it (the next record goes to the same place, so the log never
    // holds a gap).
    bool Append(const FrameRecord& record);
    // Starts a new generation: the records so far read as gone. False when the header could not
    // be written; the log then goes on in its old generation, which replays the same.
    bool Reset();
    bool Empty() const { return _end == kHeaderBytes; }
    std::size_t Bytes() const { return _end; }

    static constexpr std::size_t kHeaderBytes = 16;

private:
    FrameLog(int fd, std::uint64_t generation) : _fd(fd), _generation(generation) {}
    bool WriteHeader(std::uint64_t generation);
    bool Put(const std::string& bytes, std::size_t at);

    int _fd = -1;
    char* _mapped = nullptr;
    std::size_t _mappedBytes = 0;
    std::uint64_t _generation = 0;
    std::size_t _end = kHeaderBytes;
    std::string _buffer;  // header and bytes of the record being appended, kept for its capacity
};

}  // namespace engine
