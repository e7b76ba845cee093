/*
 * Builds the daily rewards screen in code: a menu button, which yields the panel component, and a
 * popup window whose parts are wired into that panel's fields. BuildLoginRewardsButton comes
 * first, because it returns the panel that BuildLoginRewardsPopup fills in. The popup builder
 * makes no reward tiles itself; it gives the panel an empty parent and BuildTile as a factory, so
 * tiles come into being when that is called. Texts for numbers and times start empty, to be filled
 * through the pointers stored in the item and the panel.
 */
#include <string>

#include "engine/ui/localised_text.h"
#include "ui/rewards/login_rewards_panel.h"
#include "ui/widgets/feature_button_builder.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace Widgets;
using Content::Palette;
using engine::RectTransform;
using engine::Transform;

namespace {

constexpr glm::vec2 kWindowSize{1000.0f, 1300.0f};
constexpr glm::vec2 kTileSize{280.0f, 300.0f};
constexpr int kColumns = 3;
constexpr float kTileGapX = 20.0f;
constexpr float kTileGapY = 20.0f;
constexpr float kFirstTileY = 330.0f;

LoginRewardItem* BuildTile(Transform& content, std::size_t index) {
    const int column = static_cast<int>(index) % kColumns;
    const int line = static_cast<int>(index) / kColumns;
    const float left = -(kColumns - 1) * (kTileSize.x + kTileGapX) * 0.5f;
    const glm::vec2 at{left + static_cast<float>(column) * (kTileSize.x + kTileGapX),
                       kFirstTileY - static_cast<float>(line) * (kTileSize.y + kTileGapY)};
    const std::string suffix = std::to_string(index);

    // One object per tile, so a rebuild removes the glow with the tile.
    RectTransform& tile = engine::CreateUIObject("loginTile" + suffix, content, kTileSize);
    At(tile, at);
    // Made before the background so that it lies behind it. It is 26 units larger in both
    // directions, so a rim of 13 shows around the tile while this object is active.
    engine::Image& glow = engine::CreateImage("Glow", tile.transform(),
                                              kTileSize + glm::vec2(26.0f), C(Palette::GoldLight));
    glow.materialName = kRounded;
    glow.raycastTarget = false;
    engine::Image& bg =
        engine::CreateImage("Background", tile.transform(), kTileSize, C(Palette::PanelFillDark));
    bg.materialName = kRounded;
    bg.raycastTarget = false;
    Transform& t = bg.transform();
    auto& item = tile.gameObject().AddComponent<LoginRewardItem>();
    item.backgroundImage = &bg;
    item.nextRewardGlow = &glow.gameObject();
    ShrinkToFit(Label("DayCaption", t, {150.0f, 50.0f}, {-40.0f, 115.0f}, {"LoginDay", "DAY"}, 40,
                      Palette::TextDark),
                22);
    item.dayText = &engine::KeepUnlocalised(
        ValueLabel("DayNumber", t, {70.0f, 50.0f}, {70.0f, 115.0f}, "", 44, Palette::TextDark));
    item.iconImage = &Icon("RewardIcon", t, "coin", 100.0f, {0.0f, 38.0f});
    item.adSkipText = &ShrinkToFit(Label("AdSkip", t, {272.0f, 56.0f}, {0.0f, -42.0f},
                                         {"LoginAdSkip", "NO ADS"}, 44, Palette::ButtonBlueDark),
                                   30)
                           .gameObject();
    // Sits on the same spot as AdSkip, (0, -42), so the two would overlap if both were active.
    item.amountText = &engine::KeepUnlocalised(
        ValueLabel("Amount", t, {240.0f, 56.0f}, {0.0f, -42.0f}, "", 48, Palette::TextDark));
    // Two lines at a caption's size: one line of the note would shrink below it.
    item.goldNote = &Label("goldNote", t, {270.0f, 74.0f}, {0.0f, -108.0f},
                           {"GoldResetsAtBattleStartLines", "GOLD RESETS\nIN BATTLE"}, 30,
                           Palette::ButtonRedDark)
                         .gameObject();
    item.claimedIconImage = &Icon("ClaimedTick", t, "check", 110.0f, {80.0f, 40.0f}).gameObject();
    return &item;
}

}  // namespace

LoginRewardsPanel& BuildLoginRewardsButton(Transform& mainMenu) {
    return BuildPopupButton<LoginRewardsPanel>("loginRewardsButton", mainMenu, {115.0f, -850.0f},
                                               "gift", Palette::ButtonBlue);
}

void BuildLoginRewardsPopup(Transform& overlay, LoginRewardsPanel& panel) {
    const PopupWindow popup =
        BuildPopupWindow("LoginRewards", overlay, kWindowSize, "loginRewardsTitle",
                         {"LoginRewardsTitle", "DAILY REWARDS"}, "loginRewardsClose");
    Transform& w = *popup.window;
    panel.closeButton = popup.close;

    RectTransform& content = engine::CreateUIObject("RewardTiles", w, {0.0f, 0.0f});
    content.Stretch();
    panel.contentParent = &content.transform();
    panel.loginRewardItem = BuildTile;

    // The countdown box, the claim button and the all-claimed text share the place at y = -520.
    // They are separate children of the window, so one can be switched on without the others, and
    // the other two have to be off.
    engine::Image& box =
        engine::CreateImage("TimeRemaining", w, {700.0f, 110.0f}, C(Palette::TextOutline));
    box.materialName = kRounded;
    box.raycastTarget = false;
    At(RectOf(box), {0.0f, -520.0f});
    ShrinkToFit(Label("nextRewardCaption", box.transform(), {445.0f, 80.0f}, {-122.0f, 0.0f},
                      {"NextRewardIn", "NEXT REWARD IN"}, 40),
                30);
    panel.timeRemainingText =
        &engine::KeepUnlocalised(ValueLabel("timeRemainingText", box.transform(), {260.0f, 80.0f},
                                            {200.0f, 0.0f}, "", 48, Palette::GoldLight));
    panel.timeRemainingRect = &box.gameObject();

    panel.claimButton = &BigButton("loginClaimButton", w, {480.0f, 130.0f}, {0.0f, -520.0f},
                                   {"LoginClaim", "CLAIM"}, Palette::ButtonGreen, 64);
    panel.allRewardsClaimedText =
        &ShrinkToFit(Label("allRewardsClaimedText", w, {860.0f, 100.0f}, {0.0f, -520.0f},
                           {"AllLoginRewardsClaimed", "ALL REWARDS CLAIMED!"}, 56,
                           Palette::ButtonGreenDark),
                     28)
             .gameObject();
    panel.panel = popup.root;
    popup.root->SetActive(false);
}

}  // namespace UI
