/*
 * Builds the upgrade sub-screen and its result card and hands their parts to the two components.
 * BuildUpgradePanel lays out the window, an empty grid and the button, and gives the panel
 * BuildItem as its item factory; the cells appear when the panel's Awake calls it once per record.
 * The empty texts and star icons are placeholders that SetItem, ShowLevel and Show replace. The
 * saved levels are not wired here: until the caller sets them, the grid shows level 0.
 */
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/ui_factory.h"
#include "ui/menu/upgrade_panel.h"
#include "ui/widgets/widget_factory.h"

namespace Casual::Scripts {

using namespace UI::Widgets;
using Content::Palette;
using engine::RectTransform;

namespace {

constexpr glm::vec2 kCell{176.0f, 250.0f};
// Columns 190 apart leave 14 between cells 176 wide; the focus frame takes 11 on each side, so it
// stays clear of the neighbouring tile.
constexpr float kColumnStep = 190.0f;
constexpr int kColumns = 5;

UpgradeItem* BuildItem(engine::Transform& grid) {
    // Read before the new cell joins the grid, so the first index is 0; the grid must hold no
    // other children.
    const int index = static_cast<int>(grid.childCount());
    RectTransform& rt = engine::CreateUIObject("UpgradeItem" + std::to_string(index), grid, kCell);
    const int column = index % kColumns;
    const int row = index / kColumns;
    // Column 2 is the middle of five, hence the 2.0, which must follow kColumns. Index 6 gives
    // column 1, row 1 and so (-190, -140).
    At(rt, {(static_cast<float>(column) - 2.0f) * kColumnStep,
            130.0f - 270.0f * static_cast<float>(row)});
    auto& item = rt.gameObject().AddComponent<UpgradeItem>();

    // The frame sits behind the tile and shows round it.
    engine::Image& focus = engine::CreateImage("focus", rt.transform(), kCell + glm::vec2(22.0f),
                                               C(Palette::SlotHighlight));
    focus.materialName = kRounded;
    focus.raycastTarget = false;
    At(RectOf(focus), {0.0f, 0.0f});
    item.focus = &focus;
    engine::Image& tile =
        engine::CreateImage("Tile", rt.transform(), kCell, C(Palette::PanelFillDark));
    tile.materialName = kRounded;
    tile.raycastTarget = false;
    At(RectOf(tile), {0.0f, 0.0f});
    item.icon = &Icon("icon", rt.transform(), "star", 118.0f, {0.0f, 52.0f});

    engine::Text& name = ValueLabel("name", rt.transform(), {166.0f, 46.0f}, {0.0f, -30.0f}, "", 26,
                                    Palette::TextDark);
    item.nameText = &ShrinkToFit(name, 16);
    ShrinkToFit(Label("levelCaption", rt.transform(), {70.0f, 36.0f}, {-34.0f, -66.0f},
                      {"UpgradeLevelShort", "Lv"}, 26, Palette::PanelBorder),
                16)
        .alignment = engine::TextAnchor::MiddleRight;
    // The caption's box ends at x = 1 and this one starts at 8; with the caption aligned right and
    // the number left, they read as one text whatever their length.
    engine::Text& level = ValueLabel("level", rt.transform(), {60.0f, 36.0f}, {38.0f, -66.0f}, "0",
                                     28, Palette::PanelBorder);
    level.alignment = engine::TextAnchor::MiddleLeft;
    item.levelText = &level;
    engine::Image& pill =
        engine::CreateImage("ValuePill", rt.transform(), {150.0f, 44.0f}, C(Palette::ButtonGreen));
    pill.materialName = kRounded;
    pill.raycastTarget = false;
    At(RectOf(pill), {0.0f, -104.0f});
    item.valueText = &ShrinkToFit(
        ValueLabel("value", pill.transform(), {140.0f, 40.0f}, {0.0f, 0.0f}, "", 30), 18);
    return &item;
}

UpgradeResultPanel& BuildResult(engine::Transform& overlayParent) {
    engine::Image& dim = Backdrop("upgradeResult", overlayParent, Palette::Backdrop);
    // The touch handler sits on the full-screen dim image, so a touch beside the window can close
    // the card too.
    auto& result = dim.gameObject().AddComponent<UpgradeResultPanel>();

    RectTransform& cardRoot = engine::CreateUIObject("UpgradeCard", dim.transform(), {0.0f, 0.0f});
    cardRoot.Stretch();
    // PlayOpen scales this stretched layer, so window and hint pop together while the dim behind
    // keeps its size.
    result.card = &cardRoot.transform();
    engine::Transform& card = cardRoot.transform();
    engine::Image& window = Window("ResultWindow", card, {840.0f, 900.0f}, {0.0f, 60.0f});
    window.raycastTarget = false;
    engine::Text& name =
        ValueLabel("upgradeText", window.transform(), {760.0f, 110.0f}, {0.0f, 375.0f}, "", 76);
    result.upgradeText = &ShrinkToFit(name, 40);

    // Made before the icon at the same spot, so it lies behind; 300 against 250 leaves a rim of
    // 25.
    engine::Image& glow = engine::CreateImage("IconGlow", window.transform(), {300.0f, 300.0f},
                                              C(Palette::GoldLight));
    glow.spriteName = kCircleSprite;
    glow.raycastTarget = false;
    At(RectOf(glow), {0.0f, 150.0f});
    result.upgradeImage = &Icon("upgradeImage", window.transform(), "star", 250.0f, {0.0f, 150.0f});

    engine::Text& description =
        ValueLabel("upgradeDescription", window.transform(), {740.0f, 150.0f}, {0.0f, -75.0f}, "",
                   38, Palette::TextDark);
    result.upgradeDescription = &ShrinkToFit(description, 24);

    engine::Image& values = engine::CreateImage("ValueRow", window.transform(), {700.0f, 150.0f},
                                                C(Palette::PanelFillDark));
    values.materialName = kRounded;
    values.raycastTarget = false;
    At(RectOf(values), {0.0f, -265.0f});
    result.oldValueText =
        &ShrinkToFit(ValueLabel("oldValueText", values.transform(), {270.0f, 110.0f},
                                {-205.0f, 0.0f}, "", 70, Palette::PanelBorder),
                     36);
    // The value boxes are 270 wide at -205 and 205, so their inner edges are at -70 and 70; the
    // arrow reaches 55 each way and leaves 15.
    Icon("ValueArrow", values.transform(), "upgrade_arrow", 110.0f, {0.0f, 0.0f});
    result.newValueText =
        &ShrinkToFit(ValueLabel("newValueText", values.transform(), {270.0f, 110.0f},
                                {205.0f, 0.0f}, "", 76, Palette::ButtonGreenDark),
                     36);

    engine::Text& hint = ShrinkToFit(Label("continueHint", card, {900.0f, 90.0f}, {0.0f, -520.0f},
                                           {"UpgradeTapToContinue", "TAP TO CONTINUE"}, 56),
                                     30);
    result.continueHint = &hint.gameObject();
    // Closed until a roll opens it, whatever wakes first when the menu is shown.
    dim.gameObject().SetActive(false);
    return result;
}

}  // namespace

UpgradeScreen BuildUpgradePanel(engine::Transform& subScreenParent,
                                engine::Transform& overlayParent, const UpgradeData& data) {
    RegisterSprites();
    UpgradeScreen out;
    auto& panel = Panel<UpgradePanel>("UpgradePanel", subScreenParent);
    panel.order = 3;
    // Kept as a pointer, so data must outlive the panel.
    panel.upgradeData = &data;
    out.panel = &panel;
    engine::Transform& t = panel.transform();
    Backdrop("UpgradeBackdrop", t, Palette::TextOutline.Lighter(0.08f));
    engine::Image& window = Window("UpgradeWindow", t, {1010.0f, 920.0f}, {0.0f, 5.0f});
    window.raycastTarget = false;
    if (engine::Transform* header = window.transform().Find("Header")) {
        ShrinkToFit(Label("upgradeTitle", *header, {900.0f, 120.0f}, {0.0f, 0.0f},
                          {"UpgradeTitle", "UPGRADES"}, 84),
                    44);
    }
    RectTransform& grid = engine::CreateUIObject("UpgradeGrid", window.transform(), {0.0f, 0.0f});
    // Rows land at 160 and -110 in the window. The second ends at -235, above the button's top at
    // -260; a third would sit at -380, on the button, so the layout has room for ten cells.
    At(grid, {0.0f, 30.0f});
    // Awake makes no items unless data, parent and factory are all set, so they must be in place
    // before the panel wakes.
    panel.parent = &grid.transform();
    panel.upgradeItemPrefab = BuildItem;

    engine::Button& roll =
        BigButton("upgradeButton", window.transform(), {580.0f, 160.0f}, {0.0f, -340.0f},
                  {"UpgradeButton", "UPGRADE"}, Palette::ButtonGreen, 70);
    if (engine::Text* label = LabelOf(roll)) {
        // Moves the caption up to leave the lower part of the button to the badge.
        At(RectOf(*label), {0.0f, 22.0f});
        RectOf(*label).SetSizeDelta({520.0f, 90.0f});
    }
    engine::Image& badge =
        engine::CreateImage("FreeBadge", roll.transform(), {200.0f, 50.0f}, C(Palette::GoldDark));
    badge.materialName = kRounded;
    badge.raycastTarget = false;
    At(RectOf(badge), {0.0f, -40.0f});
    ShrinkToFit(Label("freeLabel", badge.transform(), {190.0f, 46.0f}, {0.0f, 0.0f},
                      {"UpgradeFree", "FREE"}, 36),
                20);
    panel.upgradeButton = &roll;

    out.result = &BuildResult(overlayParent);
    panel.upgradeResultPanel = out.result;
    return out;
}

}  // namespace Casual::Scripts
