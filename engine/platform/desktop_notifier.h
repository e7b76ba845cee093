#pragma once
// DesktopNotifier: shows a notification on the desktop through the system's notification
// library, found at run time (libnotify), so the game neither links it nor needs it. Without a
// session bus, or without the library, Show does nothing and says so once in the log.
#include <string>

namespace engine {

class DesktopNotifier {
public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // True when the notification went to the desktop.
    bool Show(const std::string& title, const std::string& text, const std::string& icon);
    bool Available();

private:
    bool Open();

    void* _library = nullptr;
    bool _tried = false;
    bool _ready = false;
};

}  // namespace engine
