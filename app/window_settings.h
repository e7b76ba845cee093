#pragma once
// The window's size, place and full-screen state, kept across launches in the save: read
// through the checked reader before the window opens, stored when it switches and when it closes.
#include "engine/platform/window_placement.h"

// What was stored, else `fallback`'s values, one by one.
engine::WindowPlacement StoredWindowPlacement(const engine::WindowPlacement& fallback);
// One save action; a centred place is not stored (the next launch centres it again).
void StoreWindowPlacement(const engine::WindowPlacement& placement);
