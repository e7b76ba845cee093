#pragma once
// Files named on the command line, read and written so that no name can hurt the game: a reader
// takes only a regular file (never a folder, a pipe that may never be written to, or a device
// that never ends) and at most its size limit; a writer replaces only a regular file or makes a
// new one, checks every write and the close, and leaves the old file as it was when the disk is
// full. The messages say what was found, without the file's name (the caller adds it).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PlainFileText {
    std::optional<std::string> text;
    std::string error;  // set when text is empty
};

// The whole file, when it is a regular file of at most `maxBytes` bytes (also if it grows while
// it is read). A symbolic link is followed only to a regular file.
PlainFileText ReadPlainFile(const std::filesystem::path& path, std::size_t maxBytes);

// Why `path` cannot be written as an output file (a folder, a device, a pipe), or empty.
std::string RefuseOutputTarget(const std::filesystem::path& path);

// An output file. By default it is written beside its target and put in place by Commit(): a
// failed write or a full disk leaves the target as it was and no stray file behind. A stream
// that must keep what it has written when the game is killed (a recording) writes in place.
class PlainFileWriter {
public:
    enum class Mode { Replace = 0, InPlace = 1 };
    explicit PlainFileWriter(std::filesystem::path target, Mode mode = Mode::Replace);
    ~PlainFileWriter();
    PlainFileWriter(const PlainFileWriter&) = delete;
    PlainFileWriter& operator=(const PlainFileWriter&) = delete;

    bool Ok() const { return _error.empty(); }
    // What went wrong first, e.g. "the disk is full (No space left on device)".
    const std::string& Error() const { return _error; }
    // Appends; after the first failure it does nothing and Ok() is false.
    bool Write(std::string_view bytes);
    // Makes what was written reach the file system and renames it over the target.
    bool Commit();

private:
    void Fail(const char* during, int error);

    std::filesystem::path _target;
    std::filesystem::path _temporary;
    int _fd = -1;
    std::string _error;
};

// Writes `bytes` as the whole of `path`; empty on success, else why not.
std::string WritePlainFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
