/*
 * Builds the widgets of the daily missions feature in code and hands them to the panel's
 * references. BuildDailyMissionsButton comes first, because it creates the panel that
 * BuildDailyMissionsPopup then fills. The pop-up gets its frame, countdown and main reward card at
 * once, while the rows are left as a function, BuildRow, which the panel calls for each mission in
 * Awake. The pop-up must therefore be built before the panel wakes. ProgressBar and GoldNote are
 * shared by the rows and the main reward card.
 */
#include <string>

#include "engine/ui/localised_text.h"
#include "ui/rewards/daily_missions_panel.h"
#include "ui/widgets/feature_button_builder.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace Widgets;
using Content::Palette;
using engine::RectTransform;
using engine::Transform;

namespace {

// The window height has to hold the countdown line at y 560, the rows and the main reward card at
// y -545.
constexpr glm::vec2 kWindowSize{1000.0f, 1500.0f};
constexpr glm::vec2 kRowSize{920.0f, 200.0f};
constexpr float kFirstRowY = 390.0f;
// Rows are 200 high and 218 apart, which leaves 18 between them. Rows 0 to 3 land at y 390, 172,
// -46 and -264; a fifth would land at -482, on top of the main reward card, so a longer list needs
// a new layout.
constexpr float kRowStep = 218.0f;

// A bar: a dark track with a filled image over it.
engine::Image& ProgressBar(const std::string& name, Transform& parent, glm::vec2 size,
                           glm::vec2 position, engine::GameObject** holder) {
    engine::Image& track = engine::CreateImage(name, parent, size, C(Palette::PanelFillDark));
    track.materialName = kRounded;
    track.raycastTarget = false;
    At(RectOf(track), position);
    // The fill has the track's full size and is revealed from one side by its fill amount, so
    // progress never resizes it.
    engine::Image& fill =
        engine::CreateImage("Fill", track.transform(), size, C(Palette::ButtonGreen));
    fill.raycastTarget = false;
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.SetFillAmount(0.0f);
    // Callers get the fill back to set progress, and through `holder` the track's object, which is
    // the one to switch off when the whole bar should disappear. Pass null when the bar stays
    // visible.
    if (holder) *holder = &track.gameObject();
    return fill;
}

// Two lines at a caption's size: one line of the note would shrink below it.
engine::GameObject& GoldNote(Transform& parent, glm::vec2 position) {
    engine::Text& note = Label("goldNote", parent, {330.0f, 74.0f}, position,
                               {"GoldResetsAtBattleStartLines", "GOLD RESETS\nIN BATTLE"}, 30,
                               Palette::ButtonRedDark);
    return note.gameObject();
}

// Has the signature of dailyMissionItemPrefab. It builds and wires the widgets but knows no
// mission: the texts, icon and amount given here last until the panel calls SetItem on the
// returned row.
DailyMissionItem* BuildRow(Transform& content, std::size_t index) {
    // The index in the object names tells the rows and their claim buttons apart: missionRow0 and
    // missionClaim0, then missionRow1 and missionClaim1.
    const std::string suffix = std::to_string(index);
    engine::Image& bg = engine::CreateImage("missionRow" + suffix, content, kRowSize,
                                            C(Palette::PanelFillDark.Lighter(0.4f)));
    bg.materialName = kRounded;
    bg.raycastTarget = false;
    At(RectOf(bg), {0.0f, kFirstRowY - static_cast<float>(index) * kRowStep});
    Transform& t = bg.transform();
    auto& item = bg.gameObject().AddComponent<DailyMissionItem>();
    item.BGImage = &bg;
    // UpdateItem overwrites the background with one of these two colours. activeColor repeats the
    // colour the background was created with; left at its default, the row would turn white on the
    // first update.
    item.activeColor = C(Palette::PanelFillDark.Lighter(0.4f));
    item.deactiveColor = C(Palette::ButtonDisabled);
    item.titleText = &ShrinkToFit(
        ValueLabel("Title", t, {560.0f, 56.0f}, {-150.0f, 55.0f}, "", 44, Palette::TextDark), 26);
    item.descriptionText = &ShrinkToFit(
        ValueLabel("Description", t, {620.0f, 48.0f}, {-140.0f, 2.0f}, "", 34, Palette::TextDark),
        30);
    engine::GameObject* holder = nullptr;
    item.completionSlider =
        &ProgressBar("Progress", t, {540.0f, 36.0f}, {-150.0f, -58.0f}, &holder);
    // sliderObject is the track and completionSlider the fill inside it. Hiding the fill alone
    // would leave an empty dark track behind the claim button.
    item.sliderObject = holder;
    item.rewardImage = &Icon("RewardIcon", t, "gem", 80.0f, {230.0f, 40.0f});
    item.rewardAmountText = &ValueLabel("RewardAmount", t, {130.0f, 54.0f}, {330.0f, 40.0f}, "0",
                                        46, Palette::TextDark);
    item.goldNote = &GoldNote(t, {280.0f, -45.0f});
    // The claim button takes the full bar's place, leaving the right column to the reward.
    engine::Button& claim =
        BigButton("missionClaim" + suffix, t, {250.0f, 80.0f}, {-150.0f, -55.0f},
                  {"MissionClaim", "CLAIM"}, Palette::ButtonGreen, 44);
    item.claimButton = &claim;
    item.claimedImage = &Icon("Claimed", t, "check", 90.0f, {-410.0f, 55.0f});
    return &item;
}

}  // namespace

// The returned panel still lacks its pop-up, model and menu references; the caller passes it on to
// BuildDailyMissionsPopup.
DailyMissionsPanel& BuildDailyMissionsButton(Transform& mainMenu) {
    return BuildPopupButton<DailyMissionsPanel>("dailyMissionsButton", mainMenu, {115.0f, -590.0f},
                                                "star", Palette::ButtonOrange);
}

void BuildDailyMissionsPopup(Transform& overlay, DailyMissionsPanel& panel) {
    const PopupWindow popup =
        BuildPopupWindow("DailyMissions", overlay, kWindowSize, "dailyMissionsTitle",
                         {"DailyMissionsTitle", "DAILY MISSIONS"}, "dailyMissionsClose");
    Transform& w = *popup.window;
    panel.closeButton = popup.close;

    ShrinkToFit(Label("resetCaption", w, {610.0f, 60.0f}, {-175.0f, 560.0f},
                      {"MissionsResetIn", "NEW MISSIONS IN"}, 40, Palette::TextDark),
                30);
    // The countdown is marked as unlocalised because the panel writes finished text into it every
    // tick.
    panel.timeRemainingText =
        &engine::KeepUnlocalised(ValueLabel("timeRemainingText", w, {300.0f, 60.0f},
                                            {230.0f, 560.0f}, "", 46, Palette::ButtonOrangeDark));

    RectTransform& content = engine::CreateUIObject("MissionRows", w, {0.0f, 0.0f});
    // Stretched over the window, the container shares the window's frame, so row positions and the
    // main reward card's position can be compared directly.
    content.Stretch();
    panel.contentParent = &content.transform();
    // Stored, not called: the number of rows depends on the model, which the panel reads in Awake.
    panel.dailyMissionItemPrefab = BuildRow;

    engine::Image& main =
        engine::CreateImage("MainReward", w, {920.0f, 300.0f}, C(Palette::GoldLight));
    main.materialName = kRounded;
    main.raycastTarget = false;
    At(RectOf(main), {0.0f, -545.0f});
    Transform& m = main.transform();
    panel.mainRewardBG = &main;
    // Same rule as for the rows: SetMainReward repaints the card from these two colours, so the
    // active one must equal the colour it was created with.
    panel.mainRewardActiveColor = C(Palette::GoldLight);
    panel.mainRewardDeactiveColor = C(Palette::ButtonDisabled);
    ShrinkToFit(Label("mainRewardTitle", m, {635.0f, 60.0f}, {-137.0f, 95.0f},
                      {"MainRewardTitle", "COMPLETE ALL MISSIONS"}, 42, Palette::TextDark),
                30);
    // No holder is asked for, since SetMainReward changes this bar's fill but never hides it.
    panel.mainRewardSlider =
        &ProgressBar("MainProgress", m, {560.0f, 40.0f}, {-150.0f, 25.0f}, nullptr);
    panel.mainRewardImage = &Icon("MainRewardIcon", m, "gem", 90.0f, {230.0f, 95.0f});
    panel.mainRewardAmountText = &ValueLabel("MainRewardAmount", m, {140.0f, 60.0f},
                                             {340.0f, 95.0f}, "0", 52, Palette::TextDark);
    panel.mainRewardGoldNote = &GoldNote(m, {300.0f, 16.0f});
    // The tick and the claim button overlap at y -75. SetMainReward keeps them apart: the tick
    // needs a claimed reward, the button an unclaimed one.
    panel.mainRewardClaimedImage =
        &Icon("MainClaimed", m, "check", 110.0f, {-150.0f, -75.0f}).gameObject();
    panel.mainRewardClaimButton = &BigButton("mainRewardClaim", m, {420.0f, 110.0f}, {0.0f, -75.0f},
                                             {"MissionClaim", "CLAIM"}, Palette::ButtonGreen, 56);
    panel.panel = popup.root;
    // Starts closed; switched off last, once its widgets are built and handed over.
    popup.root->SetActive(false);
}

}  // namespace UI
