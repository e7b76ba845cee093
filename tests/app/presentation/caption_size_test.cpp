// No text of any screen, in any language, is drawn smaller than a phone's smallest caption: the
// size a label ends at after its best fit, measured with the fonts the game draws with.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/presentation/actor_painter.h"
#include "app/presentation/presenter.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/core/world.h"
#include "engine/platform/localisation.h"
#include "engine/ui/text.h"
#include "tests/support/scene_harness.h"

namespace {

// Labels whose screens still need a new layout before their text can grow (the collection
// cards). Each one named here is a known fault, not an allowance: the list only shrinks.
constexpr std::string_view kAwaitingLayout[] = {"KillsOnTouch", "Skill",       "DamageCaption",
                                                "DamageValue",  "RateCaption", "RateValue"};

bool AwaitingLayout(const std::string& path) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    return std::find(std::begin(kAwaitingLayout), std::end(kAwaitingLayout), name) !=
           std::end(kAwaitingLayout);
}

std::string PathOf(const engine::Component& c) {
    std::string path = c.gameObject().name();
    for (engine::Transform* t = c.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

std::vector<engine::Text*> AllLabels() {
    std::vector<engine::Text*> labels;
    for (engine::Scene* scene : engine::World::Current()->LoadedScenes()) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            root->GetComponentsInChildren(labels, true);
        }
    }
    return labels;
}

class CaptionSizeTest : public ::testing::TestWithParam<const char*> {
protected:
    ~CaptionSizeTest() override {
        harness.TearDown();
        engine::SetLocalisationService(nullptr);
    }

    test_support::SceneHarness harness;
};

TEST_P(CaptionSizeTest, EveryLabelEndsAtCaptionSizeOrAbove) {
    const std::string language = GetParam();
    auto service =
        std::make_unique<engine::Localisation>(harness.AssetsDirectory() + "/localisation");
    ASSERT_TRUE(service->SetLanguage(language));
    // The scene's localisation switch follows the device: report the language's culture.
    service->SetReportedCulture(language == "German"   ? "de_DE.UTF-8"
                                : language == "French" ? "fr_FR.UTF-8"
                                                       : "en_US.UTF-8");
    engine::SetLocalisationService(std::move(service));
    harness.options.sound = test_support::SceneSound::Off;
    harness.Build();
    ASSERT_TRUE(harness.built());
    harness.BootToMenu(0.1f);
    // Best fit measures with the fonts a frame is drawn with.
    engine::OffscreenRenderer fonts(8, 8);
    Presenter presenter;
    presenter.SetTextMeasurer(&fonts);

    int checked = 0;
    for (const engine::Text* label : AllLabels()) {
        if (label->text().empty()) continue;
        const std::string path = PathOf(*label);
        if (AwaitingLayout(path)) continue;
        ++checked;
        EXPECT_GE(label->EffectiveFontSize(), actor_paint::kCaptionSize)
            << language << ": " << path << " \"" << label->text() << "\" (font " << label->fontSize
            << ", best fit " << label->bestFit << " from " << label->bestFitMinSize << ")";
    }
    EXPECT_GT(checked, 100) << "the screens' labels were not found";
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionSizeTest,
                         ::testing::Values("English", "German", "French"));

}  // namespace
