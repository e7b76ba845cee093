/*
 * Assembles the rating panel and the handler that serves it: a dimmed backdrop and a window with a
 * title, five stars, a rate and a back button, and the texts that the panel switches. The builder
 * sets starting states and references but subscribes to nothing; the Awake and Start methods of
 * panel and handler do that, so the fields they read have to be filled before those run.
 */
#include <string>

#include "engine/core/scene.h"
#include "engine/draw/sprites.h"
#include "engine/ui/localised_text.h"
#include "ui/rewards/rate_us_handler.h"
#include "ui/rewards/rate_us_panel.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace Widgets;
using Content::Palette;
using engine::Transform;

namespace {

constexpr glm::vec2 kWindowSize{960.0f, 900.0f};
constexpr float kStarSize = 150.0f;

void RegisterUnlitStar(const std::string& name) {
    // Sprites are registered by name, so a second build finds the star and leaves it as it is.
    if (engine::Sprites::Has(name)) return;
    engine::Sprites::Register(name, [](engine::DrawList& dl) {
        dl.Star({0.5f, 0.48f}, 0.48f, 0.22f, 5, engine::Color::Hex(0x7A6A58));
        // Smaller than the star before it, 0.42 against 0.48, so a darker rim stays visible around
        // it.
        dl.Star({0.5f, 0.5f}, 0.42f, 0.19f, 5, engine::Color::Hex(0xCFC3B2));
    });
}

}  // namespace

RateUsPanel& BuildRateUsPanel(engine::Scene& scene, Transform& canvas, const std::string& storeUrl,
                              int reviewLevel) {
    auto& panel = Panel<RateUsPanel>("RateUsPanel", canvas);
    panel.reviewLevel = reviewLevel;
    RegisterUnlitStar(panel.unlightStarSprite);
    Transform& r = panel.transform();
    Backdrop("RateUsDim", r, engine::Color::Black(0.6f));
    engine::Image& window = Window("RateUsWindow", r, kWindowSize, {0.0f, 0.0f});
    Transform& w = window.transform();
    if (Transform* header = w.Find("Header")) {
        ShrinkToFit(Label("rateUsTitle", *header, {760.0f, 110.0f}, {0.0f, 0.0f},
                          {"RateUsTitle", "ENJOYING THE GAME?"}, 70),
                    36);
    }
    panel.tapOnStarsText =
        &ShrinkToFit(Label("tapOnStarsText", w, {860.0f, 90.0f}, {0.0f, 190.0f},
                           {"RateUsTapStars", "TAP THE STARS TO RATE US"}, 50, Palette::TextDark),
                     26)
             .gameObject();
    // Shares the area of the star row at y = 40; SetPanel shows either the stars or this text.
    panel.thankYouText = &ShrinkToFit(Label("thankYouText", w, {860.0f, 200.0f}, {0.0f, 60.0f},
                                            {"RateUsThanks", "THANK YOU FOR YOUR RATING!"}, 64,
                                            Palette::ButtonGreenDark),
                                      30)
                              .gameObject();
    for (int i = 0; i < 5; ++i) {
        engine::Button& star =
            engine::CreateButton("star" + std::to_string(i + 1), w, glm::vec2(kStarSize));
        auto* image = star.GetComponent<engine::Image>();
        image->spriteName = panel.unlightStarSprite;
        image->color = C(engine::Color::White());
        // The step is 150 + 18 = 168 and index 2 is the middle, so the stars stand at x = -336,
        // -168, 0, 168 and 336.
        At(RectOf(star), {(static_cast<float>(i) - 2.0f) * (kStarSize + 18.0f), 40.0f});
        // The order matters: the panel takes the position in this list plus one as the rating.
        panel.starButtons.emplace_back(&star);
    }
    engine::Button& rate = BigButton("rateButton", w, {440.0f, 130.0f}, {0.0f, -150.0f},
                                     {"RateUsRate", "RATE"}, Palette::ButtonGreen, 64);
    // A press with no star would only say "low": the button waits for a star.
    rate.interactable = false;
    panel.rateButton = &rate;
    engine::Button& back = BigButton("rateBack", w, {440.0f, 120.0f}, {0.0f, -320.0f},
                                     {"RateUsBack", "BACK"}, Palette::ButtonBlue, 56);
    panel.backButton = &back;
    panel.backButtonText = LabelOf(back);

    auto& handler = scene.CreateGameObject("RateUsHandler").AddComponent<RateUsHandler>();
    handler.panel = &panel;
    handler.storeUrl = storeUrl;
    return panel;
}

}  // namespace UI
