/*
 * Checks that a quality level chosen in the dropdown reaches the light, the camera, the quality
 * preset and the physics settings, and that it outlives a restart. A test builds the scene with
 * Start and compares the outcome with a row of kLevels through ExpectApplied. NewEngine plays the
 * restart: it drops the engine but keeps the preference store, so Start must run again before the
 * fixture's pointers are used.
 */
#include "services/graphic_quality_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/dropdown.h"
#include "persistence/player_pref_keys.h"
#include "services/debug_options.h"
#include "services/performance_controller.h"
#include "sound_services_fixture.h"
#include "tests/engine/platform/test_support.h"

namespace {

struct Expected {
    GraphicQuality level;
    engine::LightShadows shadows;
    float farClip;
    int preset;
    int solverIterations;
    float contactOffset;
};

// Tests pick rows by index, so the order matters: 0 is Low, 1 is Mid, 2 is High. The preset is one
// above the dropdown's index.
const Expected kLevels[] = {
    {GraphicQuality::Low, engine::LightShadows::None, 100.0f, 1, 3, 0.05f},
    {GraphicQuality::Mid, engine::LightShadows::Hard, 150.0f, 2, 6, 0.01f},
    {GraphicQuality::High, engine::LightShadows::Soft, 200.0f, 3, 6, 0.01f},
};

class QualityTest : public SoundServicesTest {
protected:
    // The preset is static state that no engine owns, so without this reset it would carry over
    // into the next test.
    ~QualityTest() override { engine::QualitySettings::Reset(); }

    // The performance controller first, so it hears the level announced at creation.
    void Start() {
        Build([&](engine::Scene& s) {
            auto& go = s.CreateGameObject("Quality");
            light = &go.AddComponent<engine::Light>();
            // Soft is what only High expects, so a result of None or Hard proves that the light
            // was really changed.
            light->shadows = engine::LightShadows::Soft;
            camera = &go.AddComponent<engine::VirtualCamera>();
            auto& performance = go.AddComponent<PerformanceController>();
            performance.light = light;
            performance.mainCamera = camera;
            dropdown = &s.CreateGameObject("qualityDropdown").AddComponent<engine::Dropdown>();
            dropdown->options = {{"Low", ""}, {"Mid", ""}, {"High", ""}};
            quality = &s.CreateGameObject("Controller").AddComponent<GraphicQualityController>();
            quality->dropdown = dropdown;
        });
        runtime->Tick(0.02f);
    }

    void ExpectApplied(const Expected& e) {
        EXPECT_EQ(light->shadows, e.shadows);
        EXPECT_FLOAT_EQ(camera->lens.farClipPlane, e.farClip);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), e.preset);
        EXPECT_EQ(runtime->physics().settings.defaultSolverIterations, e.solverIterations);
        EXPECT_FLOAT_EQ(runtime->physics().settings.defaultContactOffset, e.contactOffset);
        EXPECT_EQ(quality->graphicQuality(), e.level);
        EXPECT_EQ(dropdown->value(), static_cast<int>(e.level));
    }

    engine::Light* light = nullptr;
    GraphicQualityController* quality = nullptr;
    engine::VirtualCamera* camera = nullptr;
    engine::Dropdown* dropdown = nullptr;
};

TEST_F(QualityTest, AFreshInstallStartsAtMid) {
    Start();
    ExpectApplied(kLevels[1]);
}

TEST_F(QualityTest, AChoiceIsStoredAppliedAtOnceAndAgainAfterARestart) {
    for (const Expected& e : kLevels) {
        SCOPED_TRACE(static_cast<int>(e.level));
        NewEngine();
        Start();
        // Ends on a real change in each round. For Low, a fresh start already shows Mid, so 1
        // changes nothing and the 0 that follows does; for Mid, the dropdown goes to 0 first and
        // then to 1.
        dropdown->SetValue(e.level == GraphicQuality::Mid ? 0 : 1);  // move away first
        dropdown->SetValue(static_cast<int>(e.level));
        // The default of -1 is no level, so a key that was not written fails the comparison.
        EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::Quality, -1), static_cast<int>(e.level));
        ExpectApplied(e);
        NewEngine();
        // The preset outlives the engine; left alone, the check after the restart could pass on
        // the value set before it.
        engine::QualitySettings::Reset();
        Start();
        ExpectApplied(e);
    }
}

TEST_F(QualityTest, ADamagedStoredLevelFallsBackToMidAndIsRemoved) {
    // Two integers outside the range of levels, then a float and a string where an integer
    // belongs.
    const std::function<void()> plants[] = {
        [] { engine::Prefs().SetInt(PlayerPrefKeys::Quality, 9); },
        [] { engine::Prefs().SetInt(PlayerPrefKeys::Quality, -1); },
        [] { engine::Prefs().SetFloat(PlayerPrefKeys::Quality, 1.5f); },
        [] { engine::Prefs().SetString(PlayerPrefKeys::Quality, "High"); },
    };
    for (const auto& plant : plants) {
        plant();
        // Created after the planting, so the warning it catches must come from reading the value.
        engine::test::CapturedLog log;
        EXPECT_EQ(GraphicQualityController::StoredQuality(), GraphicQuality::Mid);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, PlayerPrefKeys::Quality));
        EXPECT_FALSE(engine::Prefs().HasKey(PlayerPrefKeys::Quality))
            << "a refused value must not be read again at every start";
    }
    // The loop ends with the key removed, so a bad value is planted once more to see a whole start
    // cope with it.
    engine::Prefs().SetInt(PlayerPrefKeys::Quality, 9);
    Start();
    ExpectApplied(kLevels[1]);
}

TEST_F(QualityTest, ClearingThePreferencesBringsMidBackAtTheNextStart) {
    Start();
    dropdown->SetValue(0);
    ExpectApplied(kLevels[0]);
    DebugOptions::ClearPreferences();
    EXPECT_FALSE(engine::Prefs().HasKey(PlayerPrefKeys::Quality));
    NewEngine();
    Start();
    ExpectApplied(kLevels[1]);
}

TEST_F(QualityTest, AFailedPerformanceCheckDropsToLowAndAPassChangesNothing) {
    Start();
    auto* performance = scene->Find("Quality")->GetComponent<PerformanceController>();
    // A pass leaves Mid's hard shadows as they were; the failed check below brings Low's missing
    // shadows and its far plane of 100.
    performance->CheckPerformance(true);
    EXPECT_EQ(light->shadows, engine::LightShadows::Hard);
    performance->CheckPerformance(false);
    EXPECT_EQ(light->shadows, engine::LightShadows::None);
    EXPECT_FLOAT_EQ(camera->lens.farClipPlane, 100.0f);
}

}  // namespace
