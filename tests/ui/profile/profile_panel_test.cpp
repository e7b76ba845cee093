/*
 * Plays the profile pop-up through taps and fed text edits on a launched game, then compares the
 * panels' markers, the preview row and the preference store. The fixture opens the pop-up from the
 * main menu and gives short ways to its sub-panels; a tap or edit is followed by a Step before its
 * result is read. Preferences that must be there from the start are set before the launch. One
 * test follows the changes on to the leaderboard row, and the last runs the width cutting without
 * a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/input_field.h"
#include "persistence/player_pref_keys.h"
#include "retention/player_profile.h"
#include "tests/ui/screens_fixture.h"
#include "ui/leaderboard/leaderboard_builder.h"
#include "ui/profile/profile_panel.h"

namespace {

class ProfilePanelTest : public ScreensTest {
protected:
    // A failed ASSERT returns from this helper and not from the calling test, which then carries
    // on.
    void OpenProfile() {
        LaunchToMenu();
        Tap("customizationButton");
        Step();
        ASSERT_TRUE(controller().IsOpen());
    }
    UI::CustomizationPanelController& controller() { return *screens.customization; }
    UI::ProfileChoicePanel& pictures() { return *controller().iconSelectionPanel; }
    UI::ProfileChoicePanel& flags() { return *controller().flagSelectionPanel; }
    // The preview row hangs on the picture panel, but the name and flag checks read it from here
    // as well.
    UI::ProfilePreview& row() { return *pictures().leaderboardItem; }
    // Collects every marked index, so comparing with a one-element list proves both that the right
    // button is marked and that no second one is.
    static std::vector<int> Marked(const UI::ProfileChoicePanel& panel) {
        std::vector<int> out;
        for (const auto& b : panel.buttons())
            if (b && b->marked()) out.push_back(b->index);
        return out;
    }
    void Type(const std::string& utf8) {
        engine::Input::FeedTextEdit({engine::TextEdit::Kind::Insert, utf8});
        Step();
    }
};

TEST_F(ProfilePanelTest, FirstStartShowsYouAndTheFirstPictureAndFlagMarked) {
    OpenProfile();
    EXPECT_EQ(row().nameText->text(), "You");
    EXPECT_EQ(Marked(pictures()), std::vector<int>{0});
    EXPECT_EQ(Marked(flags()), std::vector<int>{0});
    EXPECT_EQ(row().icon->spriteName, "avatar_0");
    EXPECT_EQ(row().flag->spriteName, "flag_0");
    EXPECT_EQ(pictures().buttons().size(), 8u);
    EXPECT_GE(flags().buttons().size(), 20u);
    // Nothing is written until the player changes something.
    EXPECT_FALSE(engine::Prefs().HasKey(PlayerPrefKeys::PlayerName));
}

TEST_F(ProfilePanelTest, ChoicesAreStoredAtOnceAndReclickingKeepsTheMarker) {
    OpenProfile();
    Tap("iconButton");
    Step();
    Tap("icon2");
    Step();
    // The fallback -1 is no button's index, so a key that was never written fails the check.
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::SelectedIconIndex, -1), 2);
    EXPECT_EQ(Marked(pictures()), std::vector<int>{2});
    EXPECT_EQ(row().icon->spriteName, "avatar_2");
    engine::Prefs().SetInt(PlayerPrefKeys::SelectedIconIndex, 7);  // proves the re-store below
    // The marker is on 2 already while the store holds 7, so reading 2 afterwards needs a second
    // write by this tap.
    Tap("icon2");
    Step();
    EXPECT_EQ(Marked(pictures()), std::vector<int>{2});
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::SelectedIconIndex, -1), 2);

    Tap("flagButton");
    Step();
    Tap("flag4");
    Step();
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::SelectedCountryIndex, -1), 4);
    EXPECT_EQ(row().flag->spriteName, "flag_4");
    Tap("applyButton");
    Step();
    EXPECT_FALSE(controller().IsOpen());
}

TEST_F(ProfilePanelTest, TabsBringTheirSubPanelToTheFrontSoOnlyItsButtonsTakeTaps) {
    OpenProfile();
    // The name sub-panel is in front when the pop-up opens, before a tab has been tapped.
    EXPECT_EQ(controller().selectedPanel.Get(), &controller().nameSelectionPanel->transform());
    Tap("flagButton");
    Step();
    EXPECT_EQ(controller().selectedPanel.Get(), &flags().transform());
    Tap("flag1");
    Step();
    Tap("iconButton");
    Step();
    EXPECT_EQ(controller().selectedPanel.Get(), &pictures().transform());
    Tap("icon1");
    Step();
    // The flag marker must still be 1 after the switch to the pictures: each panel keeps its own
    // choice, and the tap on icon1 must not reach the flags.
    EXPECT_EQ(Marked(flags()), std::vector<int>{1});
    EXPECT_EQ(Marked(pictures()), std::vector<int>{1});
}

TEST_F(ProfilePanelTest, AStoredIndexBeyondTheListMarksNothingAndLeavesTheRow) {
    // Both are stored before the launch so that the panels meet them on opening: 99 lies past the
    // eight pictures, -3 below the first flag.
    engine::Prefs().SetInt(PlayerPrefKeys::SelectedIconIndex, 99);
    engine::Prefs().SetInt(PlayerPrefKeys::SelectedCountryIndex, -3);
    OpenProfile();
    EXPECT_TRUE(Marked(pictures()).empty());
    EXPECT_TRUE(Marked(flags()).empty());
    EXPECT_EQ(row().icon->spriteName, "avatar_0");
    EXPECT_EQ(row().flag->spriteName, "flag_0");
    // Opening the pop-up must not correct the stored value either; it stays 99 until a choice is
    // made.
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::SelectedIconIndex, 0), 99);
}

TEST_F(ProfilePanelTest, TypingStoresTheNameAfterEveryKeystroke) {
    OpenProfile();
    Tap("nameButton");
    Step();
    // The text edits below are fed to the input as a whole and name no field, so the tab has to
    // have given the name field the focus.
    ASSERT_NE(engine::InputField::Focused(), nullptr);
    struct Key {
        engine::TextEdit edit;
        const char* stored;
    };
    // The entries build on one another: each holds an edit and the whole name expected after it.
    // The two bytes C3 AB are one UTF-8 character, so the Backspace has to take both and lead back
    // to "Zo". The last entry has quotes and a semicolon, which must be stored as plain text.
    const std::vector<Key> keys = {
        {{engine::TextEdit::Kind::Replace, ""}, ""},
        {{engine::TextEdit::Kind::Insert, "Z"}, "Z"},
        {{engine::TextEdit::Kind::Insert, "o"}, "Zo"},
        {{engine::TextEdit::Kind::Insert, "\xC3\xAB"}, "Zo\xC3\xAB"},
        {{engine::TextEdit::Kind::Backspace, ""}, "Zo"},
        {{engine::TextEdit::Kind::Insert, "\xC3\xAB'); DROP TABLE prefs;--"},
         "Zo\xC3\xAB'); DROP TABLE prefs;--"},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.stored);
        engine::Input::FeedTextEdit(k.edit);
        Step();
        // The fallback "?" tells a stored empty name, as after the first edit, from a missing key.
        EXPECT_EQ(engine::Prefs().GetString(PlayerPrefKeys::PlayerName, "?"), k.stored);
        EXPECT_EQ(Retention::PlayerProfile::Name(), k.stored);
    }
    // Compares just the beginning, because the row may show a long name cut short.
    EXPECT_EQ(row().nameText->text().rfind("Zo\xC3\xAB'", 0), 0u);
}

TEST_F(ProfilePanelTest, AnEmptyNameShowsEmptyAndALongOneIsCutToTheRow) {
    OpenProfile();
    Tap("nameButton");
    Step();
    engine::Input::FeedTextEdit({engine::TextEdit::Kind::Replace, ""});
    Step();
    EXPECT_EQ(row().nameText->text(), "");
    // An emptied name is a stored value of its own, unlike the first start, where the key is
    // missing and the row says "You".
    EXPECT_TRUE(engine::Prefs().HasKey(PlayerPrefKeys::PlayerName));

    const std::string wide(40, 'W');
    engine::Input::FeedTextEdit({engine::TextEdit::Kind::Replace, wide});
    Step();
    EXPECT_EQ(engine::Prefs().GetString(PlayerPrefKeys::PlayerName, ""), wide);
    const engine::Text& label = *row().nameText;
    const float width = label.GetComponent<engine::RectTransform>()->rect().width();
    // Sizes are in bytes and the ellipsis takes three, so fewer than 40 means at least four of the
    // W's were dropped.
    EXPECT_LT(label.text().size(), wide.size());
    EXPECT_EQ(label.text().substr(label.text().size() - 3), "\xE2\x80\xA6");
    EXPECT_LE(engine::Text::Measure(label.text(), label.fontName, label.fontSize).x, width);
}

TEST_F(ProfilePanelTest, TheNameIsReadBackAfterARestart) {
    OpenProfile();
    Tap("nameButton");
    Step();
    // Mixes three-byte UTF-8 characters with quotes, a semicolon and dashes, so the round trip
    // through the store covers both.
    const std::string name = "\xE5\xBC\xA0\xE4\xBC\x9F \"Q\"; --";
    engine::Input::FeedTextEdit({engine::TextEdit::Kind::Replace, name});
    Step();
    harness.Rebuild();
    harness.BootToMenu();
    Tap("customizationButton");
    Step();
    EXPECT_EQ(screens.customization->nameSelectionPanel->inputField->text(), name);
    EXPECT_EQ(Retention::PlayerProfile::Name(), name);
}

// Every change of the profile reaches the player's row on the leaderboard at once: with the
// board open (its own profile button opens the pop-up over it), with the board closed after a
// look, and before the board was ever built in this run.
TEST_F(ProfilePanelTest, ChangesReachTheBoardsRowOpenClosedOrNotYetBuilt) {
    enum class Board { Open, Closed, NotBuilt };
    for (const Board board : {Board::Open, Board::Closed, Board::NotBuilt}) {
        SCOPED_TRACE(static_cast<int>(board));
        // Each pass starts with a new world and reset stores; otherwise the picture, flag and name
        // of the pass before would already match.
        TearDownWorld();
        harness.ResetStores();
        LaunchToMenu();
        // Taken anew in each pass after the launch, since the teardown ends the world that earlier
        // references pointed into.
        UI::LeaderboardPanel& panel = *harness.scene().leaderboard.panel;
        UI::LeaderboardItem& player = *panel.player;
        if (board != Board::NotBuilt) {
            Tap("leaderboardButton");
            Step();
            ASSERT_TRUE(panel.IsShown());
        }
        if (board == Board::Closed) {
            Tap("leaderboardContinue");
            Step();
        }
        Tap("customizationButton");
        Step();
        ASSERT_TRUE(controller().IsOpen());
        // Over the board too: its choices take the taps.
        Tap("iconButton");
        Step();
        Tap("icon3");
        Step();
        Tap("flagButton");
        Step();
        Tap("flag5");
        Step();
        Tap("nameButton");
        Step();
        engine::Input::FeedTextEdit({engine::TextEdit::Kind::Replace, "Mara"});
        Step();
        // Read before the apply button is tapped, so the row must follow the choices themselves,
        // even where the board has not been opened yet.
        EXPECT_EQ(player.IconName(), "avatar_3");
        EXPECT_EQ(player.FlagName(), "flag_5");
        EXPECT_EQ(player.ShownName(), "Mara");
        Tap("applyButton");
        Step();
        EXPECT_FALSE(controller().IsOpen());
        EXPECT_EQ(panel.IsShown(), board == Board::Open) << "the board stays as it was";
        // In the closed and unbuilt cases the board is opened now, and showing it must not bring
        // back old values.
        if (board != Board::Open) {
            Tap("leaderboardButton");
            Step();
        }
        EXPECT_EQ(player.IconName(), "avatar_3");
        EXPECT_EQ(player.ShownName(), "Mara");
    }
}

TEST(CutToWidth, KeepsWholeCodePointsAndFitsTheWidth) {
    engine::Text label;
    label.fontSize = 40;
    // Eight two-byte characters, 16 bytes in all, so a cut by bytes could land inside one.
    const std::string accented = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    struct Case {
        std::string text;
        float width;
    };
    // A text with ample room, two that are too long, and a width of zero where not even one letter
    // fits.
    const std::vector<Case> cases = {
        {"Ann", 1000.0f}, {std::string(50, 'M'), 200.0f}, {accented, 60.0f}, {"abc", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string cut = UI::CutToWidth(c.text, label, c.width);
        // Measuring decides whether a cut is expected, so the cases carry no expected text that
        // would depend on the font.
        if (engine::Text::Measure(c.text, "", 40).x <= c.width) {
            EXPECT_EQ(cut, c.text);
            continue;
        }
        ASSERT_GE(cut.size(), 3u);
        EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
        const std::string kept = cut.substr(0, cut.size() - 3);
        // What stays must be an unchanged beginning of the text. The next check looks at the first
        // dropped byte: a UTF-8 continuation byte has the top bits 10, so A9 & C0 gives 80 and
        // fails, while the lead byte C3 gives C0 and passes.
        EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0);
        // No code point split in two.
        EXPECT_TRUE(kept.size() == c.text.size() ||
                    (static_cast<unsigned char>(c.text[kept.size()]) & 0xC0) != 0x80);
        // With nothing kept, the ellipsis stands alone and may be wider than the space, as at
        // width 0, so the width is not checked then.
        if (!kept.empty()) {
            EXPECT_LE(engine::Text::Measure(cut, "", 40).x, c.width);
        }
    }
}

}  // namespace
