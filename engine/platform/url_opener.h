#pragma once
// Opens a web address in the system browser (the privacy-policy page of the settings screen).
// Only http:// and https:// addresses are opened; the address is passed as a single argument to
// the opener program, never through a shell.
#include <sys/types.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for an http:// or https:// address with something after the scheme and no control
// characters.
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False (and a warning) when the address is refused or the opener cannot be started.
    virtual bool Open(const std::string& url) = 0;
};

// Starts `program` (xdg-open by default, looked up on PATH) with the address as its one argument.
class SystemUrlOpener : public UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open") : _program(std::move(program)) {}
    ~SystemUrlOpener() override;
    bool Open(const std::string& url) override;
    // Waits for every opener started so far; returns how many exited with status 0.
    int WaitForOpeners();

private:
    void ReapFinished();

    std::string _program;
    std::vector<pid_t> _running;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    std::vector<std::string> opened;  // accepted addresses only
};

// The service in force; a RecordingUrlOpener until another is installed, so tests and tools
// never open a browser by accident.
UrlOpener& UrlOpenerService();
std::unique_ptr<UrlOpener> SetUrlOpenerService(std::unique_ptr<UrlOpener> service);

}  // namespace engine
