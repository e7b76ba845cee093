/*
 * Checks web addresses and, depending on the installed service, hands accepted ones to a
 * separately started program or just records them. Both services apply the same check before
 * acting. The system service lists the process ids it started and collects finished ones on later
 * calls and in its destructor, so they do not pile up as zombies.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {
std::unique_ptr<UrlOpener>& UrlOpenerSlot() {
    static std::unique_ptr<UrlOpener> service = std::make_unique<RecordingUrlOpener>();
    return service;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool Refuse(std::string_view url) {
    Log::Warning("web address \"", url.substr(0, 200),
                 "\" refused: only http:// and https:// addresses are opened");
    return false;
}
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    if (url.size() == schemeLength) return false;
    return std::ranges::none_of(
        url, [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; });
}

SystemUrlOpener::~SystemUrlOpener() { ReapFinished(); }

bool SystemUrlOpener::Open(const std::string& url) {
    ReapFinished();
    if (!IsOpenableUrl(url)) return Refuse(url);
    std::string program = _program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno, hence strerror(rc) below. Success
    // means the program started, not that it showed the page.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("web address cannot be opened: ", program, " did not start (",
                     std::strerror(rc), ")");
        return false;
    }
    _running.push_back(pid);
    Log::Info("opening ", url, " in the browser");
    return true;
}

void SystemUrlOpener::ReapFinished() {
    std::erase_if(_running, [](pid_t pid) {
        int status = 0;
        // WNOHANG gives 0 for a process still running, which stays listed; ECHILD means there is
        // no such child left to wait for.
        pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

int SystemUrlOpener::WaitForOpeners() {
    int succeeded = 0;
    for (pid_t pid : _running) {
        int status = 0;
        pid_t done;
        do {
            // A signal can interrupt the wait; without the retry that opener would be dropped from
            // the list uncollected.
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
    }
    _running.clear();
    return succeeded;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) return Refuse(url);
    opened.push_back(url);
    return true;
}

UrlOpener& UrlOpenerService() { return *UrlOpenerSlot(); }

std::unique_ptr<UrlOpener> SetUrlOpenerService(std::unique_ptr<UrlOpener> service) {
    // Null puts a recording service back, so the slot is never left empty and UrlOpenerService can
    // dereference it.
    if (!service) service = std::make_unique<RecordingUrlOpener>();
    std::swap(service, UrlOpenerSlot());
    return service;
}

}  // namespace engine
