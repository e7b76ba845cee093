/*
 * Reads and writes the window's placement as separate preferences, one per key. The two functions
 * mirror each other: a place counts only as a pair, so the writer stores both coordinates or
 * neither, and the reader takes them only when both keys exist.
 */
#include "app/window_settings.h"

#include "core/stored_value_reader.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"

namespace {

using Game::StoredValueReader;
using Keys = PlayerPrefKeys;

// As far as a desktop of several displays reaches; a window off all of them opens centred.
constexpr int kFarthestPlace = 1 << 15;

}  // namespace

engine::WindowPlacement StoredWindowPlacement(const engine::WindowPlacement& fallback) {
    engine::WindowPlacement p = fallback;
    p.width = StoredValueReader::ReadInt(Keys::WindowWidth, fallback.width, 120, 8192);
    p.height = StoredValueReader::ReadInt(Keys::WindowHeight, fallback.height, 160, 8192);
    // With only WindowX stored, say, neither coordinate is read and both stay the fallback's, so a
    // stored x never meets a fallback y.
    if (engine::Prefs().HasKey(Keys::WindowX) && engine::Prefs().HasKey(Keys::WindowY)) {
        p.x =
            StoredValueReader::ReadInt(Keys::WindowX, fallback.x, -kFarthestPlace, kFarthestPlace);
        p.y =
            StoredValueReader::ReadInt(Keys::WindowY, fallback.y, -kFarthestPlace, kFarthestPlace);
    }
    p.fullscreen = StoredValueReader::ReadFlag(Keys::WindowFullscreen, fallback.fullscreen);
    return p;
}

void StoreWindowPlacement(const engine::WindowPlacement& placement) {
    // Must come before the first write: it lives until the function returns, so each SetInt below
    // falls within it.
    engine::SaveAction action;
    engine::PreferenceStore& prefs = engine::Prefs();
    prefs.SetInt(Keys::WindowWidth, placement.width);
    prefs.SetInt(Keys::WindowHeight, placement.height);
    if (placement.x != engine::WindowPlacement::kCentered &&
        placement.y != engine::WindowPlacement::kCentered) {
        prefs.SetInt(Keys::WindowX, placement.x);
        prefs.SetInt(Keys::WindowY, placement.y);
    }
    prefs.SetInt(Keys::WindowFullscreen, placement.fullscreen ? 1 : 0);
}
