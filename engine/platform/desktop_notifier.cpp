/*
 * Talks to libnotify through function pointers looked up by name, so a machine without the library
 * still runs the game. Show and Available both go through Open, which does its work on the first
 * call and afterwards repeats the stored answer. Only after a true answer are the library handle
 * and the looked-up functions used without further checks.
 */
#include "engine/platform/desktop_notifier.h"

#include <dlfcn.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

// The library's C entry points; its objects are opaque here.
using InitFn = int (*)(const char*);
using UninitFn = void (*)();
using NewFn = void* (*)(const char*, const char*, const char*);
using ShowFn = int (*)(void*, void**);
using UnrefFn = void (*)(void*);

template <typename T>
T Symbol(void* library, const char* name) {
    return reinterpret_cast<T>(dlsym(library, name));
}

}  // namespace

DesktopNotifier::~DesktopNotifier() {
    if (!_library) return;
    if (_ready) {
        // Shut down only what was started: a library that loaded but failed to start is just
        // closed.
        if (auto uninit = Symbol<UninitFn>(_library, "notify_uninit")) uninit();
    }
    dlclose(_library);
}

bool DesktopNotifier::Open() {
    if (_tried) return _ready;
    // Set before any check, so a failure is final for this object and its log line appears once.
    _tried = true;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) {
        Log::Info("no session bus: notifications show in the game only");
        return false;
    }
    // The versioned name comes first because the bare one is usually installed only with
    // development packages.
    for (const char* name : {"libnotify.so.4", "libnotify.so"}) {
        _library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (_library) break;
    }
    if (!_library) {
        Log::Info(
            "no desktop notification library (libnotify): notifications show in the game "
            "only");
        return false;
    }
    auto init = Symbol<InitFn>(_library, "notify_init");
    // All the functions Show calls are looked up here once, which is why Show can call them
    // without testing for null. g_object_unref lives in a library libnotify depends on; dlsym on
    // the handle searches those dependencies too.
    const bool complete = init && Symbol<NewFn>(_library, "notify_notification_new") &&
                          Symbol<ShowFn>(_library, "notify_notification_show") &&
                          Symbol<UnrefFn>(_library, "g_object_unref");
    if (!complete || !init("merge-defence")) {
        Log::Warning(
            "the desktop notification library did not start; notifications show in "
            "the game only");
        return false;
    }
    _ready = true;
    return true;
}

bool DesktopNotifier::Available() { return Open(); }

bool DesktopNotifier::Show(const std::string& title, const std::string& text,
                           const std::string& icon) {
    if (!Open()) return false;
    void* notification = Symbol<NewFn>(_library, "notify_notification_new")(
        title.c_str(), text.c_str(), icon.c_str());
    if (!notification) return false;
    const bool shown = Symbol<ShowFn>(_library, "notify_notification_show")(notification, nullptr);
    // The reference from notify_notification_new is ours, so it is dropped whether or not the show
    // succeeded.
    Symbol<UnrefFn>(_library, "g_object_unref")(notification);
    if (!shown) Log::Warning("the desktop did not show notification \"", title, "\"");
    return shown;
}

}  // namespace engine
