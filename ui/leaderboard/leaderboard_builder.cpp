/*
 * Assembles the leaderboard screen in one pass: canvas, board, rows, buttons and league-up pop-up
 * first, then the rank and league models with their views. The widgets come first because the
 * views are given pointers to them. The panel is the meeting point: each build step stores its
 * widgets there, and the rank view, league view and main-menu button all work on that same panel.
 * Rows, panel and models keep pointers to the tuning data rather than copies. BuildLeaderboard
 * returns the pieces that callers need.
 */
#include "ui/leaderboard/leaderboard_builder.h"

#include <memory>
#include <string>

#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_factory.h"
#include "persistence/player_pref_keys.h"
#include "ui/leaderboard/leaderboard_sprites.h"
#include "ui/widgets/feature_button_builder.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace UI::Widgets;
using Content::Palette;
using engine::RectTransform;
using engine::Transform;

namespace {

constexpr glm::vec2 kRowSize{940.0f, 136.0f};
constexpr float kNameWidth = 400.0f;
constexpr int kNameFont = 40;

// One row: background, rank (medal or number), picture, flag, name and score.
LeaderboardItem& BuildRow(const std::string& name, Transform& parent,
                          const Retention::LeaderboardData& data, bool isPlayer) {
    // The row's root is its background image, so placing or scaling it carries all the parts
    // along. The player's row differs only in its colours.
    engine::Image& background = engine::CreateImage(
        name, parent, kRowSize, C(isPlayer ? Palette::GoldLight : Palette::PanelFill));
    background.materialName = kRounded;
    background.raycastTarget = false;
    Transform& t = background.transform();
    auto& row = background.gameObject().AddComponent<LeaderboardItem>();
    row.leaderboardData = &data;
    row.background = &background;
    // The row cuts long names to this width, which must match the width of the name label below.
    row.nameWidth = kNameWidth;

    // Medal and number share the same centre; the row enables one and disables the other according
    // to rank.
    engine::Image& medal = Icon("rankImage", t, "", 104.0f, {-400.0f, 0.0f});
    medal.raycastTarget = false;
    engine::Text& rank = engine::KeepUnlocalised(
        ValueLabel("rankText", t, {130.0f, 100.0f}, {-400.0f, 0.0f}, "", 46, Palette::TextDark));
    ShrinkToFit(rank, 22);
    engine::Image& frame = engine::CreateImage(
        "IconFrame", t, {112.0f, 112.0f}, C(isPlayer ? Palette::GoldDark : Palette::PanelBorder));
    frame.materialName = kRounded;
    frame.raycastTarget = false;
    At(RectOf(frame), {-282.0f, 0.0f});
    // The picture is 100 wide on a 112-wide frame with the same centre, which leaves a border of 6
    // on each side.
    engine::Image& icon = Icon("playerIcon", t, "", 100.0f, {-282.0f, 0.0f});
    engine::Image& flag = engine::CreateImage("countryFlag", t, {84.0f, 58.0f}, glm::vec4(1.0f));
    flag.raycastTarget = false;
    At(RectOf(flag), {-172.0f, 0.0f});
    // Positions are centres, so half the width is added to hold the left edge at -120: with a
    // width of 400 the centre is 80. The edge stays put if the width constant changes.
    engine::Text& shownName = engine::KeepUnlocalised(
        ValueLabel("nameText", t, {kNameWidth, 80.0f}, {-120.0f + kNameWidth * 0.5f, 0.0f}, "",
                   kNameFont, Palette::TextDark));
    shownName.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text& points = engine::KeepUnlocalised(
        ValueLabel("pointText", t, {170.0f, 80.0f}, {320.0f, 0.0f}, "", 42, Palette::PanelHeader));
    // Scores grow leftwards from a fixed right edge at 320 + 85 = 405, just short of the star,
    // whose left edge is at 415.
    points.alignment = engine::TextAnchor::MiddleRight;
    Icon("ScoreStar", t, "star", 46.0f, {438.0f, 0.0f}, Palette::Gold).raycastTarget = false;

    row.rankImage = &medal;
    row.rankText = &rank;
    row.playerIcon = &icon;
    row.countryFlag = &flag;
    row.nameText = &shownName;
    row.pointText = &points;
    return row;
}

// The player's own row shows the profile: name, picture and flag as the save keeps them.
void ShowProfile(LeaderboardItem& row, const Retention::LeaderboardData& data) {
    // An index outside the list falls back to the first entry, so a saved choice of 7 with only 5
    // pictures shows picture 0. An empty list gives an empty sprite name.
    const auto pick = [](const std::vector<std::string>& list, int index) {
        if (list.empty()) return std::string();
        const int count = static_cast<int>(list.size());
        return list[static_cast<size_t>(index >= 0 && index < count ? index : 0)];
    };
    // The saved values are read once here; a later change of profile needs the row to be set
    // again.
    row.SetPlayerName(PlayerPrefKeys::GetPlayerName());
    row.SetIcon(pick(data.playerFakeIcons, PlayerPrefKeys::GetSelectedIcon()));
    row.SetFlag(pick(data.countryFlags, PlayerPrefKeys::GetSelectedCountry()));
    // The player's own name, shown as it is (the default already in the player's language).
    if (engine::Text* name = row.nameText.Get()) engine::KeepUnlocalised(*name);
}

// Built hidden from the board's own window: the pop-up is a panel of its own on the same canvas,
// with old badge, arrow and new badge from left to right. Icons and names start blank and are
// reached through the panel's fields.
LeagueUpPanel& BuildLeagueUp(Transform& canvas) {
    auto& panel = Panel<LeagueUpPanel>("LeagueUpPanel", canvas);
    Transform& t = panel.transform();
    Backdrop("LeagueUpBackdrop", t, Palette::Backdrop);
    engine::Image& window = Window("LeagueUpWindow", t, {960.0f, 1000.0f}, {0.0f, 40.0f});
    Transform& w = window.transform();
    ShrinkToFit(Label("Title", w, {820.0f, 110.0f}, {0.0f, 430.0f}, {"LeagueUp", "LEAGUE UP!"}, 76,
                      Palette::GoldLight),
                36);
    ShrinkToFit(Label("Promoted", w, {900.0f, 70.0f}, {0.0f, 300.0f},
                      {"LeaguePromoted", "You reached first place and move up a league"}, 34,
                      Palette::TextDark),
                30);
    engine::Image& oldIcon = Icon("oldLeagueIcon", w, "", 220.0f, {-250.0f, 60.0f});
    // The three pictures keep clear of each other: the old badge spans -360 to -140, the arrow -95
    // to 15, and the larger new badge 70 to 370.
    engine::Image& newIcon = Icon("newLeagueIcon", w, "", 300.0f, {220.0f, 80.0f});
    Icon("Arrow", w, "play", 110.0f, {-40.0f, 60.0f}, Palette::ButtonGreen);
    engine::Text& oldName = ShrinkToFit(ValueLabel("oldLeagueName", w, {360.0f, 70.0f},
                                                   {-250.0f, -120.0f}, "", 40, Palette::TextDark),
                                        20);
    engine::Text& newName = ShrinkToFit(ValueLabel("newLeagueName", w, {420.0f, 80.0f},
                                                   {220.0f, -130.0f}, "", 50, Palette::PanelHeader),
                                        24);
    engine::Button& button = BigButton("leagueUpContinue", w, {480.0f, 150.0f}, {0.0f, -370.0f},
                                       {"Continue", "Continue"}, Palette::ButtonGreen, 60);
    // The only transition leads from LeagueUp back to Idle. None leads out of Idle, so the
    // LeagueUp state has to be started from code, by that name.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({"Idle", 1.0f, true, 1.0f});
    controller->states.push_back({"LeagueUp", 0.6f, false, 1.0f});
    controller->transitions.push_back({"LeagueUp", "Idle", "", "", true, true});
    // The animator sits on the new badge, so the old badge and the arrow stay still while it
    // plays.
    auto& animator = newIcon.gameObject().AddComponent<engine::Animator>();
    animator.controller = controller;

    panel.oldLeagueIcon = &oldIcon;
    panel.newLeagueIcon = &newIcon;
    panel.oldLeagueName = &oldName;
    panel.newLeagueName = &newName;
    panel.animator = &animator;
    panel.continueButton = &button;
    return panel;
}

// The player's league: its badge and name over the board.
struct LeagueBand {
    // Borrowed pointers to scene objects, carried from the band's builder to the league view,
    // which is created later.
    engine::Image* badge;
    engine::Text* name;
};

LeagueBand BuildLeagueBand(Transform& w) {
    engine::Image& leagueBand =
        engine::CreateImage("LeagueBand", w, {900.0f, 150.0f}, C(Palette::PanelFillDark));
    leagueBand.materialName = kRounded;
    leagueBand.raycastTarget = false;
    At(RectOf(leagueBand), {0.0f, 625.0f});
    engine::Image& badge = Icon("leagueIcon", leagueBand.transform(), "", 130.0f, {-360.0f, 0.0f});
    engine::Text& leagueName =
        ShrinkToFit(ValueLabel("leagueNameText", leagueBand.transform(), {640.0f, 90.0f},
                               {60.0f, 0.0f}, "", 54, Palette::TextDark),
                    24);
    return {&badge, &leagueName};
}

// The pool's rows on their slots, and the player's row over them.
void BuildLeaderboardRows(Transform& w, const Retention::LeaderboardData& data,
                          LeaderboardPanel& panel) {
    // The pool size must be at least 2: with a single row the mask's height would be zero and
    // nothing would show.
    const int n = data.poolSize;
    const float spacing = data.slotSpacing;
    // The mask shows every slot but the bottom one, where the leaving row turns round.
    RectTransform& board = engine::CreateUIObject(
        "Board", w, {kRowSize.x * 1.2f, spacing * static_cast<float>(n - 1)});
    At(board, {0.0f, 40.0f});
    board.gameObject().AddComponent<engine::RectMask2D>();
    RectTransform& content = engine::CreateUIObject("content", board.transform(), {0.0f, 0.0f});
    // Half a slot down lines the upper slots up with the mask. With 7 rows spaced 150 apart the
    // mask reaches from 450 to -450; the slots, at 450 to -450 in content, land at 375 to -525 on
    // the board. Six rows fit and the seventh lies below the edge.
    At(content, {0.0f, -spacing * 0.5f});
    panel.content = &content.transform();
    for (int s = 0; s < n; ++s) {
        // Slots are centred on content's origin and run from top to bottom, so slot 0 is the
        // highest. With 7 rows and a spacing of 150, slot 0 is at 3 * 150 = 450 and slot 3 at 0.
        const glm::vec3 slot{
            0.0f, (static_cast<float>(n - 1) * 0.5f - static_cast<float>(s)) * spacing, 0.0f};
        LeaderboardItem& row =
            BuildRow("Row" + std::to_string(s), content.transform(), data, false);
        At(RectOf(row), {slot.x, slot.y});
        // Both lists grow together, so entry s of one describes the row at entry s of the other.
        // Keep them the same length and in the same order.
        panel.leaderboardItems.emplace_back(&row);
        LeaderboardItemData& item = panel.leaderboardItemData.emplace_back();
        item.index = s;
        item.position = slot;
    }
    // Drawn over the pool: the player's row covers the pool row on its slot.
    LeaderboardItem& player = BuildRow("PlayerRow", board.transform(), data, true);
    ShowProfile(player, data);
    panel.player = &player;
}

void BuildLeaderboardButtons(Transform& w, LeaderboardPanel& panel) {
    RectTransform& close = engine::CreateUIObject("closeButton", w, {600.0f, 170.0f});
    At(close, {0.0f, -720.0f});
    engine::Button& next =
        BigButton("leaderboardContinue", close.transform(), {520.0f, 150.0f}, {0.0f, 0.0f},
                  {"Continue", "Continue"}, Palette::ButtonGreen, 60);
    // The panel gets the holder as well as the button inside it: switching the holder shows or
    // hides the whole thing, while clicks come from the button.
    panel.closeButton = &close.gameObject();
    panel.continueButton = &next;
    // The profile's pop-up (wired by the scene) opens over the board from here too.
    engine::Button& profile = BigButton("customizationButton", w, {420.0f, 110.0f}, {0.0f, -545.0f},
                                        {"ProfileButton", "PROFILE"}, Palette::ButtonBlue, 50);
    if (engine::Text* text = LabelOf(profile)) ShrinkToFit(*text, 26);
    panel.customizationButton = &profile;
}

FeatureButton BuildLeaderboardShowButton(Transform& mainMenu, LeaderboardPanel& panel) {
    const FeatureButton button = BuildFeatureButton(
        "leaderboardButton", mainMenu, {965.0f, -590.0f}, "trophy", Palette::ButtonBlue);
    // Caption and badge are optional parts of a feature button, so each is checked before use.
    if (button.caption) {
        engine::Localise(*button.caption, "LeaderboardButton", "RANK");
    }
    // The badge starts switched off, since nothing here has given it anything to announce.
    if (button.badge) button.badge->SetActive(false);
    panel.showButton = button.button;
    return button;
}

// Each model sits on its view's object, ahead of it, so it has woken when the view wakes.
Retention::PlayerRank& BuildPlayerRank(engine::Scene& scene, const Retention::LeaderboardData& data,
                                       LeaderboardPanel& panel, LeaderboardScreen& out) {
    engine::GameObject& rankObject = scene.CreateGameObject("PlayerRankSystem");
    auto& rank = rankObject.AddComponent<Retention::PlayerRank>();
    // The model gets its tuning before the view is added and pointed at it.
    rank.Configure(data);
    auto& ranks = rankObject.AddComponent<PlayerRankSystem>();
    ranks.leaderboardPanel = &panel;
    ranks.playerRank = &rank;
    // Panel and view share this one model, so both see the same rank.
    panel.playerRank = &rank;

    out.rankSystem = &ranks;
    return rank;
}

void BuildLeague(engine::Scene& scene, const Retention::LeaguesData& leagues,
                 LeaderboardPanel& panel, LeagueUpPanel& leagueUp, const LeagueBand& band,
                 LeaderboardScreen& out) {
    // Same order as for the rank: the model is added first, then the view that points to it. The
    // band's badge and name belong to the board's window, though this view is the one given them.
    engine::GameObject& leagueObject = scene.CreateGameObject("LeagueSystem");
    auto& league = leagueObject.AddComponent<Retention::League>();
    league.leagues = &leagues;
    auto& leagueSystem = leagueObject.AddComponent<LeagueSystem>();
    leagueSystem.leaderboard = &panel;
    leagueSystem.league = &league;
    leagueSystem.leagueUpPanel = &leagueUp;
    leagueSystem.leagueNameText = band.name;
    leagueSystem.leagueIcon = band.badge;

    out.league = &league;
    out.leagueSystem = &leagueSystem;
}

}  // namespace

LeaderboardScreen BuildLeaderboard(engine::Scene& scene, Transform& mainMenu,
                                   const Retention::LeaderboardData& data,
                                   const Retention::LeaguesData& leagues) {
    // Registered before any widget is built, so the sprite names used below can already be found.
    RegisterLeaderboardSprites();
    LeaderboardScreen out;
    engine::Canvas& canvas = engine::CreateCanvas("LeaderboardCanvas", 20);
    Transform& root = canvas.transform();

    auto& panel = Panel<LeaderboardPanel>("Leaderboard", root);
    panel.data = &data;
    // Copied by value, unlike the data pointer above: a later change to the tuning's index does
    // not reach the panel.
    panel.playerIndex = data.playerIndex;
    Transform& t = panel.transform();
    Backdrop("LeaderboardBackdrop", t, Palette::Backdrop);
    engine::Image& window = Window("LeaderboardWindow", t, {1010.0f, 1680.0f}, {0.0f, 20.0f});
    Transform& w = window.transform();
    ShrinkToFit(Label("Title", w, {800.0f, 110.0f}, {0.0f, 770.0f},
                      {"LeaderboardTitle", "LEADERBOARD"}, 76, Palette::GoldLight),
                36);
    // From here down the window's parts are stacked by fixed offsets from its centre: title at
    // 770, band at 625, board at 40, profile button at -545 and continue button at -720.
    const LeagueBand band = BuildLeagueBand(w);
    BuildLeaderboardRows(w, data, panel);
    BuildLeaderboardButtons(w, panel);
    const FeatureButton button = BuildLeaderboardShowButton(mainMenu, panel);

    // Created on the canvas after the board's panel, so the pop-up is drawn over the board.
    LeagueUpPanel& leagueUp = BuildLeagueUp(root);
    panel.leagueUpPanel = &leagueUp;

    Retention::PlayerRank& rank = BuildPlayerRank(scene, data, panel, out);
    BuildLeague(scene, leagues, panel, leagueUp, band, out);

    out.panel = &panel;
    out.rank = &rank;
    out.leagueUp = &leagueUp;
    out.button = button.button;
    return out;
}

}  // namespace UI
