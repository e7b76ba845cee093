/*
 * Assembles the success screen in code: the title, the trophy, the emoji with its small state
 * machine, the gold amount, two confetti emitters and the reward multiplier pop-up. The gold text
 * is made first because the pop-up keeps a pointer to it. Positions, texts and references are
 * fixed here, while playing, opening and filling in the values is left to the components.
 */
#include <cmath>
#include <memory>
#include <string>

#include "engine/draw/draw_list.h"
#include "engine/draw/sprites.h"
#include "engine/render/animator_controller.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "ui/battle/finish_success_panel.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Panels {

using namespace UI::Widgets;
using Content::Palette;
using engine::RectTransform;
using engine::Transform;

namespace {

constexpr const char* kNeedleSprite = "ui_multiplier_needle";

// A tapered needle on a round hub (the hub at the bottom middle), like a gauge's.
void RegisterNeedleSprite() {
    // Sprites are registered by name, so building the screen again keeps the first needle.
    if (engine::Sprites::Has(kNeedleSprite)) return;
    engine::Sprites::Register(kNeedleSprite, [](engine::DrawList& dl) {
        const engine::Color dark = Palette::TextOutline;
        // Points are fractions of the picture, with y upwards. The dark shape is drawn first and
        // the red one over it; at the widest point the half widths are 0.07 and 0.045, which
        // leaves a dark rim of 0.025.
        const glm::vec2 outline[4] = {{0.5f, 1.0f}, {0.43f, 0.1f}, {0.5f, 0.02f}, {0.57f, 0.1f}};
        dl.ConvexPolygon(outline, dark);
        const glm::vec2 body[4] = {{0.5f, 0.95f}, {0.455f, 0.1f}, {0.5f, 0.05f}, {0.545f, 0.1f}};
        dl.ConvexPolygon(body, Palette::ButtonRed);
        // Drawn after the needle to cover its tail, which ends at 0.02, exactly the hub's lower
        // edge (0.1 - 0.08). The hub's centre must stay equal to the pivot given to the arrow
        // below.
        dl.Circle({0.5f, 0.1f}, 0.08f, dark);
        dl.Circle({0.5f, 0.1f}, 0.055f, Palette::Gold);
    });
}

// Builds the pop-up inside `parent` and returns a reference to its component. `goldEarned` is a
// text of the surrounding panel and is only linked here, not created.
engine::Ref<RewardMultiplier> BuildRewardMultiplier(Transform& parent, engine::Text& goldEarned,
                                                    const RewardMultiplierTuning& tuning) {
    RectTransform& root = engine::CreateUIObject("RewardMultiplier", parent, {900.0f, 860.0f});
    At(root, {0.0f, -420.0f});
    engine::Image& window =
        Window("MultiplierWindow", root.transform(), {900.0f, 860.0f}, {0.0f, 0.0f});
    Transform& w = window.transform();
    ShrinkToFit(Label("Title", w, {820.0f, 110.0f}, {0.0f, 355.0f},
                      {"MultiplyYourGold", "MULTIPLY YOUR GOLD"}, 60),
                36);

    auto& multiplier = root.gameObject().AddComponent<RewardMultiplier>();
    // The number of sectors built below is fixed at five, whatever the tuning holds, so a change
    // in the count of multipliers needs a change here too.
    multiplier.rewardMultipliers = tuning.rewardMultipliers;
    multiplier.rotateAngle = tuning.rotateAngle;
    multiplier.goldEarned = &goldEarned;

    // The sectors lie on an arc above the arrow's pivot, at the middle of each sector's angles.
    // Far enough out that neighbouring tiles clear each other at their inner corners.
    const glm::vec2 pivot{0.0f, -80.0f};
    // Neighbours 19 degrees apart have centres about 112 units apart (2 * 340 * sin 9.5), and
    // those 26 degrees apart about 153, against a tile width of 96.
    const float radius = 340.0f;
    // Degrees from straight up, positive to the left, so the sectors run from left to right. The
    // steps are uneven: 19 degrees at the ends and 26 around the middle.
    const float centres[] = {45.0f, 26.0f, 0.0f, -26.0f, -45.0f};
    const engine::Color colours[] = {Palette::ButtonBlue, Palette::ButtonGreen,
                                     Palette::ButtonOrange, Palette::ButtonGreen,
                                     Palette::ButtonBlue};
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(centres[i]);
        // Sine is negated because a positive angle turns counterclockwise, to the left. 45 degrees
        // gives about (-240, 160), and 0 gives (0, 260), straight above the pivot.
        const glm::vec2 p = pivot + radius * glm::vec2(-std::sin(a), std::cos(a));
        engine::Image& sector =
            engine::CreateImage("sector" + std::to_string(i), w, {96.0f, 76.0f}, C(colours[i]));
        sector.materialName = kRounded;
        sector.raycastTarget = false;
        At(RectOf(sector), p);
        // The same angle tilts the tile, so its top faces away from the pivot.
        sector.transform().SetLocalEulerAngles({0.0f, 0.0f, centres[i]});
        auto& item = sector.gameObject().AddComponent<RewardMultiplierItem>();
        item.multiplierText =
            &ValueLabel("Value", sector.transform(), {96.0f, 76.0f}, {0.0f, 0.0f}, "", 46);
        // Kept in building order: the first item is the leftmost sector. The value texts start
        // empty.
        multiplier.items.emplace_back(&item);
    }
    // A holder placed on the pivot, so the needle itself can sit at zero and needs nothing but
    // rotation.
    RectTransform& arrowPivot = engine::CreateUIObject("ArrowPivot", w, {20.0f, 20.0f});
    At(arrowPivot, pivot);
    RegisterNeedleSprite();
    engine::Image& arrow =
        Icon("arrow", arrowPivot.transform(), kNeedleSprite, 260.0f, {0.0f, 0.0f});
    // The needle turns about its hub, at the bottom middle of its picture.
    RectOf(arrow).SetPivot({0.5f, 0.1f});
    // At a size of 260 the hub lies 26 units above the picture's bottom and the tip 234 units from
    // the pivot, short of the tiles, whose inner edge is at 302 (340 - 38).
    RectOf(arrow).SetAnchoredPosition({0.0f, 0.0f});
    multiplier.arrow = &arrow;
    multiplier.multiplierText = &ValueLabel("multiplierText", w, {400.0f, 100.0f}, {0.0f, -155.0f},
                                            "", 84, Palette::GoldDark);

    // Created without a caption: the amount, the coin and the badges are separate parts placed on
    // it below.
    engine::Button& claim =
        BigButton("claimButton", w, {600.0f, 150.0f}, {0.0f, -285.0f}, {}, Palette::ButtonGreen);
    Icon("Coin", claim.transform(), "coin", 84.0f, {-230.0f, 6.0f});
    multiplier.claimButtonText =
        &ValueLabel("claimButtonText", claim.transform(), {240.0f, 110.0f}, {-70.0f, 6.0f}, "", 68);
    // Shares the right end of the button with the free text: the icon spans 158 to 242 and the
    // text 65 to 275. The two overlap, so they are meant to be shown one at a time.
    multiplier.rewardedIcon =
        &Icon("rewardedIcon", claim.transform(), "play", 84.0f, {200.0f, 6.0f});
    // Wide enough for the longest translation at full size ("GRATUIT").
    multiplier.freeText =
        &ShrinkToFit(Label("freeText", claim.transform(), {210.0f, 70.0f}, {170.0f, 6.0f},
                           {"FreeBadge", "FREE"}, 44, Palette::GoldLight),
                     36);
    multiplier.claimButton = &claim;

    engine::Button& skip = engine::CreateButton("noThanksButton", w, {420.0f, 90.0f});
    // Fully transparent, so the button looks like plain text while keeping its image and its area
    // of 420 by 90.
    skip.GetComponent<engine::Image>()->color = glm::vec4(0.0f);
    At(RectOf(skip), {0.0f, -398.0f});
    multiplier.skipButton = &skip;
    multiplier.skipButtonText =
        &ShrinkToFit(Label("Label", skip.transform(), {420.0f, 90.0f}, {0.0f, 0.0f},
                           {"NoThanks", "No, thanks"}, 46, Palette::TextDark),
                     28);
    return &multiplier;
}

}  // namespace

FinishSuccessPanel& BuildFinishSuccessPanel(Transform& canvas,
                                            const RewardMultiplierTuning& multipliers) {
    auto& panel = Panel<FinishSuccessPanel>("FinishSuccessPanel", canvas);
    Transform& t = panel.transform();
    // On the panel's own object, so the pop-in animates only what sits on it.
    panel.gameObject().AddComponent<engine::Image>().color = C(Palette::Backdrop);
    Title(t, {"LevelComplete", "LEVEL\nCOMPLETE!"}, 650.0f, 120);
    Icon("Trophy", t, "trophy", 300.0f, {0.0f, 300.0f});
    engine::Image& emoji = Icon("emoji", t, "star", 140.0f, {230.0f, 400.0f}, Palette::Gold);
    // The state names are a contract with the panel: OnShowPanel plays "Emoji" by name, and the
    // transition leads from there back to "Idle".
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({"Idle", 1.0f, true, 1.0f});
    controller->states.push_back({"Emoji", 0.8f, false, 1.0f});
    controller->transitions.push_back({"Emoji", "Idle", "", "", true, true});
    auto& animator = emoji.gameObject().AddComponent<engine::Animator>();
    animator.controller = controller;
    panel.emoji = &animator;
    Icon("GoldCoin", t, "coin", 110.0f, {-120.0f, 90.0f});
    // Left empty here and passed on to the multiplier, which holds it as its goldEarned.
    engine::Text& gold =
        ValueLabel("goldEarned", t, {360.0f, 120.0f}, {70.0f, 90.0f}, "", 90, Palette::GoldLight);

    const glm::vec2 sides[] = {{-420.0f, 700.0f}, {420.0f, 700.0f}};
    for (int i = 0; i < 2; ++i) {
        RectTransform& spot =
            engine::CreateUIObject(i == 0 ? "confettiLeft" : "confettiRight", t, {10.0f, 10.0f});
        At(spot, sides[i]);
        auto& confetti = spot.gameObject().AddComponent<engine::ParticleSystem>();
        // The panel's OnShowPanel starts the confetti, so it must not go off when the screen is
        // built.
        confetti.playOnAwake = false;
        // Keeps the confetti moving even if game time is slowed or stopped.
        confetti.useUnscaledTime = true;
        confetti.duration = 1.0f;
        // All 40 pieces leave at the start, since the steady rate below is zero. They live 1.2 to
        // 2 seconds, longer than the emitter's duration of 1.
        confetti.bursts = {{0.0f, 40}};
        confetti.emissionRate = 0.0f;
        confetti.startSpeedMin = 300.0f;
        confetti.startSpeedMax = 700.0f;
        confetti.startSizeMin = 14.0f;
        confetti.startSizeMax = 26.0f;
        confetti.gravityModifier = 60.0f;
        confetti.startLifetimeMin = 1.2f;
        confetti.startLifetimeMax = 2.0f;
        confetti.startColor = C(Palette::Gold);
        // The end colour has alpha 0, so pieces fade out instead of vanishing abruptly.
        confetti.endColor = C(Palette::ButtonRed.WithAlpha(0.0f));
        (i == 0 ? panel.confettiLeft : panel.confettiRight) = &confetti;
    }

    // Not shown in the shipped game: the pop-up's claim and skip lead back to the menu.
    engine::Button& pass = BigButton("successPassButton", t, {420.0f, 130.0f}, {0.0f, -880.0f},
                                     {"Continue", "Continue"}, Palette::ButtonBlue, 52);
    pass.gameObject().SetActive(false);
    // Still handed over while inactive, so the panel's Awake connects it as usual and showing it
    // is enough to make it work.
    panel.passButton = &pass;

    panel.rewardMultiplier = BuildRewardMultiplier(t, gold, multipliers);
    auto& animator2 = panel.gameObject().AddComponent<PanelAnimator>();
    animator2.individualAnimationDuration = 0.3f;
    animator2.delayBetweenAnimations = 0.12f;
    panel.panelAnimator = &animator2;
    return panel;
}

}  // namespace UI::Panels
