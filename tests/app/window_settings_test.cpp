/*
 * Checks that a window placement written to the preference store comes back unchanged, and that a
 * missing or unusable stored value gives way to the caller's fallback without disturbing its
 * neighbours. The fixture installs an in-memory store for each test; the tests write through
 * StoreWindowPlacement or straight to a key, then read with StoredWindowPlacement.
 */
#include "app/window_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"

namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    WindowSettingsTest() { engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>()); }
    ~WindowSettingsTest() override { engine::SetPrefs(nullptr); }
    engine::WindowPlacement fallback;
};

TEST_F(WindowSettingsTest, WhatWasStoredOpensNextTime) {
    engine::WindowPlacement left{120, -40, 720, 1280, true};
    StoreWindowPlacement(left);
    const engine::WindowPlacement read = StoredWindowPlacement(fallback);
    EXPECT_EQ(read.x, 120);
    EXPECT_EQ(read.y, -40);  // a display left of or above the main one
    EXPECT_EQ(read.width, 720);
    EXPECT_EQ(read.height, 1280);
    EXPECT_TRUE(read.fullscreen);
}

TEST_F(WindowSettingsTest, AFirstLaunchOpensCentredAtTheAskedSize) {
    // Only the width is changed, so the height of 960 expected below is the one a default
    // placement carries.
    fallback.width = 600;
    const engine::WindowPlacement read = StoredWindowPlacement(fallback);
    EXPECT_EQ(read.x, engine::WindowPlacement::kCentered);
    EXPECT_EQ(read.y, engine::WindowPlacement::kCentered);
    EXPECT_EQ(read.width, 600);
    EXPECT_EQ(read.height, 960);
    EXPECT_FALSE(read.fullscreen);
    // Storing a centred window keeps it centred.
    StoreWindowPlacement(read);
    // Centring is stored as the absence of the key, so the next read takes x from the fallback.
    EXPECT_FALSE(engine::Prefs().HasKey("WindowX"));
    EXPECT_EQ(StoredWindowPlacement(fallback).x, engine::WindowPlacement::kCentered);
}

// A hand-edited or damaged save never opens a window that cannot be seen or used.
TEST_F(WindowSettingsTest, BadStoredValuesFallBackOneByOne) {
    struct Case {
        const char* key;
        float value;
    };
    const Case cases[] = {{"WindowWidth", 50.0f},   {"WindowWidth", 1e9f},
                          {"WindowHeight", 100.5f}, {"WindowHeight", -960.0f},
                          {"WindowX", 1e7f},        {"WindowFullscreen", 0.5f}};
    for (const Case& c : cases) {
        // Each case begins with a new store and good values, then damages one key, so a fallback
        // in the wrong field shows up.
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        StoreWindowPlacement({10, 20, 700, 1200, false});
        engine::Prefs().SetFloat(c.key, c.value);
        const engine::WindowPlacement read = StoredWindowPlacement(fallback);
        const std::string key = c.key;
        EXPECT_EQ(read.width, key == "WindowWidth" ? fallback.width : 700) << key << c.value;
        EXPECT_EQ(read.height, key == "WindowHeight" ? fallback.height : 1200) << key << c.value;
        EXPECT_EQ(read.x, key == "WindowX" ? fallback.x : 10) << key << c.value;
        EXPECT_FALSE(read.fullscreen) << key << c.value;
    }
    // The store is the last case's, with a good height of 1200, so getting the fallback proves
    // that the text was refused.
    engine::Prefs().SetString("WindowHeight", "tall");
    EXPECT_EQ(StoredWindowPlacement(fallback).height, fallback.height);
}

}  // namespace
