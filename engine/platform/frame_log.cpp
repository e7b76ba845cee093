/*
 * Keeps a log of save writes, one checksummed record per append, so that they can be read back
 * after the game was killed. FrameRecord encodes writes into bytes, FrameLog::Append puts them
 * behind a length and a checksum, and Read walks the records from the header until one does not
 * hold. Reset starts the log over without erasing it: it raises the generation in the header,
 * which goes into each checksum, so older records no longer match. FrameRecord and RecordReader
 * must agree byte for byte on the layout.
 */
#include "engine/platform/frame_log.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/core/plain_file.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr char kMagic[4] = {'M', 'D', 'F', 'L'};
// Read accepts exactly this version and reports a higher one as newer, so a change to the layout
// of header or records needs a new number.
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kRecordHeaderBytes = 16;  // length, four zero bytes, checksum
// Far beyond what a session appends between folds, even one whose folds the disk refused for hours.
constexpr std::size_t kMaxLogBytes = std::size_t{1} << 30;

// Lowest byte first whatever the machine's own order: 258 in four bytes becomes 02 01 00 00.
void PutLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The caller must have checked that the bytes lie within the string. The cast to unsigned char
// matters: a negative char would be sign-extended and fill the higher bytes with ones.
std::uint64_t GetLittle(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
    }
    return value;
}

// 64-bit FNV-1a over the generation, the length and the record's bytes.
std::uint64_t Checksum(std::uint64_t generation, std::uint32_t length, const char* bytes,
                       std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    };
    // The generation is mixed in though the record does not store it. That ties a record to the
    // header it was written under, so one left over from before a Reset fails the check.
    for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(generation >> (8 * i)));
    for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(length >> (8 * i)));
    for (std::size_t i = 0; i < size; ++i) mix(static_cast<unsigned char>(bytes[i]));
    return hash;
}

// Reads the writes of one record; false when its bytes do not parse (then none of it counts).
class RecordReader {
public:
    // Holds a reference, so the string must outlive the reader. The other methods rely on _at
    // never passing _end.
    RecordReader(const std::string& bytes, std::size_t begin, std::size_t end)
        : _bytes(bytes), _at(begin), _end(end) {}

    bool ReadAll(std::vector<LoggedWrite>& out) {
        // Writes gather in a local vector and move to `out` only once the last one has been read,
        // so a record is taken whole or not at all. An empty record succeeds and adds nothing.
        std::vector<LoggedWrite> writes;
        while (_at < _end) {
            LoggedWrite write;
            if (!Write(write)) return false;
            writes.push_back(std::move(write));
        }
        out.insert(out.end(), std::make_move_iterator(writes.begin()),
                   std::make_move_iterator(writes.end()));
        return true;
    }

private:
    // One write: its kind, then what that kind carries.
    bool Write(LoggedWrite& write) {
        std::uint64_t kind = 0;
        if (!Number(kind, 1)) return false;
        // An unknown byte may be cast here because the switch's default refuses it.
        write.kind = static_cast<LoggedWrite::Kind>(kind);
        switch (write.kind) {
            case LoggedWrite::Kind::SetPref:
                // The order of the calls is the order of the bytes, since each moves _at forward:
                // && reads the key first and stops at the first failure.
                return Text(write.key) && PrefValue(write);
            case LoggedWrite::Kind::SetSerialized:
                return Text(write.key) && Text(write.text);
            case LoggedWrite::Kind::DeletePref:
            case LoggedWrite::Kind::DeleteSerialized:
                return Text(write.key);
            case LoggedWrite::Kind::DeleteAllPrefs:
            case LoggedWrite::Kind::DeleteAllSerialized:
                return true;
            default:
                return false;
        }
    }
    // A stored preference's type and value.
    bool PrefValue(LoggedWrite& write) {
        std::uint64_t type = 0;
        if (!Number(type, 1)) return false;
        write.type = static_cast<LoggedWrite::Type>(type);
        std::uint64_t raw = 0;
        switch (write.type) {
            case LoggedWrite::Type::Int:
                if (!Number(raw, 8)) return false;
                write.intValue = static_cast<std::int64_t>(raw);
                return true;
            case LoggedWrite::Type::Float:
                if (!Number(raw, 8)) return false;
                // Copies the bit pattern of the double that SetFloat stored; a cast would convert
                // the integer's value instead.
                std::memcpy(&write.floatValue, &raw, sizeof raw);
                return true;
            case LoggedWrite::Type::String:
                return Text(write.text);
            default:
                return false;
        }
    }
    bool Number(std::uint64_t& value, int bytes) {
        // Compares with what is left rather than adding to _at, so the sum cannot overflow.
        if (_end - _at < static_cast<std::size_t>(bytes)) return false;
        value = GetLittle(_bytes, _at, bytes);
        _at += static_cast<std::size_t>(bytes);
        return true;
    }
    bool Text(std::string& text) {
        std::uint64_t size = 0;
        // The stored size is checked against the rest of the record before anything is allocated
        // or copied, so a wrong size gives false and not a read past the end.
        if (!Number(size, 4) || _end - _at < size) return false;
        text.assign(_bytes, _at, static_cast<std::size_t>(size));
        _at += static_cast<std::size_t>(size);
        return true;
    }

    const std::string& _bytes;
    std::size_t _at;
    std::size_t _end;
};
}  // namespace

// The common start of each write that has a key: one byte of kind, then the key as a text.
// DeletePref("hp") takes 1 + 4 + 2 = 7 bytes, and SetInt("hp", 5) adds a type byte and eight of
// value for 16.
void FrameRecord::Op(LoggedWrite::Kind kind, std::string_view key) {
    _bytes.push_back(static_cast<char>(kind));
    Text(key);
}

// The length goes first, so a text may hold zeros or any other byte without a terminator or
// escaping.
void FrameRecord::Text(std::string_view text) {
    PutLittle(_bytes, text.size(), 4);
    _bytes.append(text);
}

void FrameRecord::SetInt(std::string_view key, int value) {
    Op(LoggedWrite::Kind::SetPref, key);
    _bytes.push_back(static_cast<char>(LoggedWrite::Type::Int));
    // Widened as a signed number, so -1 is stored as eight 0xff bytes and the reader's cast to
    // int64 gives -1 again.
    PutLittle(_bytes, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), 8);
}

void FrameRecord::SetFloat(std::string_view key, float value) {
    Op(LoggedWrite::Kind::SetPref, key);
    _bytes.push_back(static_cast<char>(LoggedWrite::Type::Float));
    // Each float fits a double exactly, so narrowing it again gives back the same number.
    const double wide = value;
    std::uint64_t raw = 0;
    std::memcpy(&raw, &wide, sizeof raw);
    PutLittle(_bytes, raw, 8);
}

void FrameRecord::SetString(std::string_view key, std::string_view value) {
    Op(LoggedWrite::Kind::SetPref, key);
    _bytes.push_back(static_cast<char>(LoggedWrite::Type::String));
    Text(value);
}

void FrameRecord::DeletePref(std::string_view key) { Op(LoggedWrite::Kind::DeletePref, key); }

void FrameRecord::DeleteAllPrefs() {
    // No key follows: the reader ends this write right after its kind byte.
    _bytes.push_back(static_cast<char>(LoggedWrite::Kind::DeleteAllPrefs));
}

void FrameRecord::SetSerialized(std::string_view key, std::string_view json) {
    Op(LoggedWrite::Kind::SetSerialized, key);
    // The text must directly follow the key, as the reader takes the two in that order.
    Text(json);
}

void FrameRecord::DeleteSerialized(std::string_view key) {
    Op(LoggedWrite::Kind::DeleteSerialized, key);
}

void FrameRecord::DeleteAllSerialized() {
    _bytes.push_back(static_cast<char>(LoggedWrite::Kind::DeleteAllSerialized));
}

fs::path FrameLog::PathFor(const fs::path& savePath) {
    fs::path p = savePath;
    // += extends the file name where / would add a folder level: "save.db" becomes
    // "save.db-frames" beside it.
    p += "-frames";
    return p;
}

// A missing log or one with no header yet gives no writes and no problem. A problem does not
// always mean no writes: those of the records before a damaged one are kept.
FrameLog::Contents FrameLog::Read(const fs::path& logPath) {
    Contents contents;
    std::error_code ec;
    if (!fs::exists(logPath, ec)) return contents;
    // The open set aside a log that is no plain file; this reads one that is, within its bound.
    PlainFileText file = ReadPlainFile(logPath, kMaxLogBytes);
    if (!file.text) {
        contents.problem = "it " + file.error;
        return contents;
    }
    const std::string& bytes = *file.text;
    // A header cut short, or still zeros, was being made when the game was killed: the log held
    // nothing yet.
    if (bytes.size() < kHeaderBytes || bytes.find_first_not_of('\0', 0) >= kHeaderBytes) {
        return contents;
    }
    if (bytes.compare(0, 4, kMagic, 4) != 0) {
        contents.problem = "it is not a frame log";
        return contents;
    }
    const auto version = static_cast<std::uint32_t>(GetLittle(bytes, 4, 4));
    // Newer is told apart from unknown so that the caller can treat a log from a later game
    // differently from a damaged one.
    if (version > kVersion) {
        contents.newer = true;
        contents.problem =
            "written by a newer version of the game (log version " + std::to_string(version) + ")";
        return contents;
    }
    if (version != kVersion) {
        contents.problem = "it has an unknown log version " + std::to_string(version);
        return contents;
    }
    const std::uint64_t generation = GetLittle(bytes, 8, 8);
    std::size_t at = kHeaderBytes;
    // `at` never passes the end, because each length is checked before it is added, so the
    // subtraction cannot wrap.
    while (bytes.size() - at >= kRecordHeaderBytes) {
        const auto length = static_cast<std::uint32_t>(GetLittle(bytes, at, 4));
        const std::size_t begin = at + kRecordHeaderBytes;
        // A length beyond the file, or anything but zeros in the four spare bytes, ends the log
        // here. That is how a half-written last record looks, so it is not reported as a problem.
        if (GetLittle(bytes, at + 4, 4) != 0 || length > bytes.size() - begin) break;
        // Also where a normal log ends: behind the last record lie reserved zeros or records of an
        // earlier generation, and neither matches.
        if (GetLittle(bytes, at + 8, 8) !=
            Checksum(generation, length, bytes.data() + begin, length))
            break;
        if (!RecordReader(bytes, begin, begin + length).ReadAll(contents.writes)) {
            contents.problem = "a record that passes its checksum does not read";
            break;
        }
        // A record of 7 bytes takes 23 with its header, so the next one is looked for 23 bytes on.
        at = begin + length;
    }
    return contents;
}

std::unique_ptr<FrameLog> FrameLog::Create(const fs::path& logPath, std::size_t reserveBytes) {
    // O_TRUNC empties a log already there, so its writes must have been read and stored before
    // this call.
    const int fd = ::open(logPath.c_str(),
                          O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return nullptr;
    // The log owns the descriptor from here on, so each early return below closes it through the
    // destructor.
    std::unique_ptr<FrameLog> log(new FrameLog(fd, 1));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return nullptr;
    }
    // Zeros read as no record under any generation: their checksum is zero, never FNV's.
    const std::string zeros(reserveBytes, '\0');
    // Writing real zeros makes the file system find the space now. Had the file only been
    // extended, a store into the mapping on a full disk could kill the game with SIGBUS.
    const ssize_t written = ::pwrite(fd, zeros.data(), zeros.size(), 0);
    if (written != static_cast<ssize_t>(zeros.size())) {
        // A log cut short by a full disk is no log: nothing is left to be read as one.
        const int error = written < 0 ? errno : ENOSPC;
        ::unlink(logPath.c_str());
        errno = error;
        return nullptr;
    }
    void* mapped = ::mmap(nullptr, reserveBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // A failed mapping is no error: _mapped stays null and Put uses pwrite for everything.
    if (mapped != MAP_FAILED) {
        log->_mapped = static_cast<char*>(mapped);
        log->_mappedBytes = reserveBytes;
        // The first store to each page faults to mark it written: taken here, not in play.
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        for (std::size_t at = 0; at < reserveBytes; at += page) log->_mapped[at] = '\0';
    }
    // The header goes in last, so a kill before this point leaves only zeros, which Read takes as
    // an empty log.
    if (!log->WriteHeader(1)) {
        ::unlink(logPath.c_str());
        return nullptr;
    }
    return log;
}

FrameLog::~FrameLog() {
    if (_mapped) ::munmap(_mapped, _mappedBytes);
    if (_fd >= 0) ::close(_fd);
}

bool FrameLog::Put(const std::string& bytes, std::size_t at) {
    // Only a write that fits the mapping whole is copied. With 4096 bytes mapped, 96 bytes at 4000
    // still fit, while 97 go to pwrite, which lets the file grow past the reserve. Neither path
    // syncs to the disk: the bytes outlive the process, but not surely a power loss.
    if (_mapped && at + bytes.size() <= _mappedBytes) {
        std::memcpy(_mapped + at, bytes.data(), bytes.size());
        return true;
    }
    return ::pwrite(_fd, bytes.data(), bytes.size(), static_cast<off_t>(at)) ==
           static_cast<ssize_t>(bytes.size());
}

bool FrameLog::WriteHeader(std::uint64_t generation) {
    // Shares _buffer with Append, which is fine as each fills it afresh and writes it out before
    // returning.
    _buffer.assign(kMagic, 4);
    PutLittle(_buffer, kVersion, 4);
    PutLittle(_buffer, generation, 8);
    return Put(_buffer, 0);
}

bool FrameLog::Append(const FrameRecord& record) {
    const std::string& bytes = record.Bytes();
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Record header and bytes are joined in one buffer so that they go out in a single Put.
    _buffer.clear();
    PutLittle(_buffer, length, 4);
    PutLittle(_buffer, 0, 4);
    PutLittle(_buffer, Checksum(_generation, length, bytes.data(), bytes.size()), 8);
    _buffer.append(bytes);
    if (!Put(_buffer, _end)) return false;
    // Moves only after a successful write, so the next record overwrites one that failed instead
    // of leaving a gap at which Read would stop.
    _end += _buffer.size();
    return true;
}

bool FrameLog::Reset() {
    // Call this only once the logged writes are stored elsewhere: from the new header on, Read
    // finds none of them. The generation in memory follows only when the header was written, so
    // after a failure appends still use the old one.
    if (!WriteHeader(_generation + 1)) return false;
    ++_generation;
    // New records overwrite the old from the front. What remains of the old ones behind them
    // carries checksums of the earlier generation and ends the reading there.
    _end = kHeaderBytes;
    return true;
}

}  // namespace engine
