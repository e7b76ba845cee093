// No text of any screen, in any language, is drawn smaller than a phone's smallest caption: the
// size a label ends at after its best fit, measured with the fonts the game draws with.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/presentation/actor_painter.h"
#include "app/presentation/presenter.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/core/world.h"
#include "engine/platform/localisation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/scene_harness.h"

namespace {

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
        ++checked;
        EXPECT_GE(label->EffectiveFontSize(), actor_paint::kCaptionSize)
            << language << ": " << path << " \"" << label->text() << "\" (font " << label->fontSize
            << ", best fit " << label->bestFit << " from " << label->bestFitMinSize << ")";
        // A label that shrinks to fit must fit at the size it ends at, or its text runs over
        // its neighbours.
        if (label->bestFit && label->rectTransform()) {
            const glm::vec2 box = label->rectTransform()->rect().size;
            glm::vec2 drawn =
                engine::Text::Measure(label->text(), label->fontName, label->EffectiveFontSize());
            drawn.y *= label->lineSpacing;
            EXPECT_TRUE(drawn.x <= box.x + 0.5f && drawn.y <= box.y + 0.5f)
                << language << ": " << path << " \"" << label->text() << "\" is " << drawn.x << "x"
                << drawn.y << " in a box of " << box.x << "x" << box.y;
        }
    }
    EXPECT_GT(checked, 100) << "the screens' labels were not found";

    // Labels whose longer translations once shrank below a caption: they may give way only
    // down to a caption's size, and each language's text fits there.
    const char* const mustStayReadable[] = {
        "CustomizationWindow/nameButton/Label",
        "CustomizationWindow/iconButton/Label",
        "CustomizationWindow/flagButton/Label",
        "claimButton/freeText",
        "spinButton/freeText",
    };
    for (const char* suffix : mustStayReadable) {
        int found = 0;
        for (const engine::Text* label : AllLabels()) {
            const std::string path = PathOf(*label);
            if (path.size() < std::strlen(suffix) ||
                path.compare(path.size() - std::strlen(suffix), std::string::npos, suffix) != 0)
                continue;
            ++found;
            EXPECT_GE(label->EffectiveFontSize(), actor_paint::kCaptionSize)
                << language << ": " << path << " \"" << label->text() << "\"";
            if (label->bestFit) {
                EXPECT_GE(static_cast<float>(label->bestFitMinSize), actor_paint::kCaptionSize)
                    << language << ": " << path << " may shrink below a caption";
            }
        }
        EXPECT_EQ(found, 1) << language << ": no single label ends in " << suffix;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionSizeTest,
                         ::testing::Values("English", "German", "French"));

}  // namespace
