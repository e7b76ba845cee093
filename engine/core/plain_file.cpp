/*
 * Reads a whole regular file up to a size limit, and writes one either directly or through a
 * temporary file beside the target. Reading returns the text or a reason in words. The writer
 * opens its file in the constructor, takes bytes through Write and finishes in Commit; it keeps
 * the first error, after which later steps do nothing but clean up. In temporary mode the target
 * keeps its old contents until Commit renames the new file over it.
 */
#include "engine/core/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string Reason(int error) {
    if (error == ENOSPC || error == EDQUOT) {
        return std::string("the disk is full (") + std::strerror(error) + ")";
    }
    return std::strerror(error);
}
}  // namespace

PlainFileText ReadPlainFile(const fs::path& path, std::size_t maxBytes) {
    // Looked at before it is opened: opening a device or a pipe may itself wait or act.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        if (errno == ENOENT) return {std::nullopt, "expected a file, found none"};
        return {std::nullopt, std::string("cannot be read: ") + std::strerror(errno)};
    }
    if (S_ISDIR(before.st_mode)) return {std::nullopt, "expected a file, found a folder"};
    if (!S_ISREG(before.st_mode)) {
        return {std::nullopt, "expected a regular file, found a device, pipe or socket"};
    }
    if (static_cast<std::size_t>(before.st_size) > maxBytes) {
        return {std::nullopt, "expected a file of at most " + std::to_string(maxBytes) +
                                  " bytes, found " + std::to_string(before.st_size) + " bytes"};
    }
    // Non-blocking, and checked again once open: it may have been swapped for a pipe meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {std::nullopt, std::string("cannot be opened: ") + std::strerror(errno)};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return {std::nullopt, "expected a regular file, found a device, pipe or socket"};
    }
    std::string text;
    // One byte more than the reported size, so that a file of 10 bytes is read into 11 and the
    // next read can return 0 for the end without growing the buffer.
    text.resize(static_cast<std::size_t>(opened.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The size was only a snapshot, and the file may grow while it is read. Growth stops
            // at maxBytes + 1: with a limit of 100, a filled buffer of 101 bytes proves the file
            // too long without reading the rest.
            if (text.size() > maxBytes) break;
            text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return {std::nullopt, std::string("cannot be read: ") + std::strerror(error)};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        return {std::nullopt,
                "expected a file of at most " + std::to_string(maxBytes) + " bytes, found more"};
    }
    text.resize(got);
    return {std::move(text), {}};
}

// An empty result means the path may be written: nothing is there yet, or it is a regular file.
// Links are followed, so what counts is the file a link leads to.
std::string RefuseOutputTarget(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return std::string("cannot be written: ") + std::strerror(errno);
    }
    if (!S_ISREG(st.st_mode)) return "is " + KindOf(st.st_mode) + ", not a file to write over";
    return {};
}

PlainFileWriter::PlainFileWriter(fs::path target, Mode mode) : _target(std::move(target)) {
    _error = RefuseOutputTarget(_target);
    if (!_error.empty()) return;
    // Opening truncates, so the old contents are lost here even if a later write fails.
    if (mode == Mode::InPlace) {
        _fd = ::open(_target.c_str(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
        if (_fd < 0) Fail("cannot be created", errno);
        return;
    }
    // Placed in the target's own folder because rename cannot cross file systems. mkostemp
    // replaces the six X's in the string with the name it chose.
    std::string pattern = _target.string() + ".partial-XXXXXX";
    _fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (_fd < 0) {
        Fail("cannot be created", errno);
        return;
    }
    // Set only once the file exists; from here the destructor removes it unless Commit clears the
    // name. mkostemp creates files readable by the owner alone, hence the wider mode next.
    _temporary = pattern;
    ::fchmod(_fd, 0644);
}

// Without a successful Commit the temporary file is discarded. A file written in place stays as
// far as it got.
PlainFileWriter::~PlainFileWriter() {
    if (_fd >= 0) ::close(_fd);
    if (!_temporary.empty()) ::unlink(_temporary.c_str());
}

void PlainFileWriter::Fail(const char* during, int error) {
    if (_error.empty()) _error = std::string(during) + ": " + Reason(error);
}

bool PlainFileWriter::Write(std::string_view bytes) {
    if (!Ok()) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, so the loop goes on with the rest. A result of
        // 0 sets no errno and would repeat forever, so it is reported as a full disk.
        if (n <= 0) {
            Fail("cannot be written", n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Works once: the descriptor is gone afterwards, and a second call returns false.
bool PlainFileWriter::Commit() {
    if (_fd < 0) return false;
    // A file system that reserves space late reports the full disk here, not at the write.
    if (Ok() && !_temporary.empty() && ::fsync(_fd) != 0) Fail("cannot be written", errno);
    // Closed even after an earlier failure, and its result checked because some file systems
    // report a failed write only here.
    const int closed = ::close(_fd);
    if (closed != 0) Fail("cannot be written", errno);
    _fd = -1;
    if (!Ok()) return false;
    if (_temporary.empty()) return true;
    if (::rename(_temporary.c_str(), _target.c_str()) != 0) {
        Fail("cannot be put in place", errno);
        return false;
    }
    // The name now belongs to nothing, so the destructor must not try to unlink it.
    _temporary.clear();
    return true;
}

// Returns the reason for failure, or an empty string. The results of both calls can be ignored
// because the writer remembers its first error.
std::string WritePlainFile(const fs::path& path, std::string_view bytes) {
    PlainFileWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
    return writer.Error();
}

}  // namespace engine
