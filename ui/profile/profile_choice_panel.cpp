/*
 * Fills a picture or flag list with buttons and keeps the stored choice, the marker and the
 * preview rows in step. Awake builds the buttons and restores the stored choice without writing it
 * back; from then on each click goes through Select. The kind decides which profile value is read
 * and written and which part of a row changes.
 */
#include "ui/profile/profile_choice_panel.h"

#include "retention/player_profile.h"

namespace UI {

using Retention::PlayerProfile;

int ProfileChoicePanel::Stored() const {
    return kind == Kind::Picture ? PlayerProfile::PictureIndex() : PlayerProfile::FlagIndex();
}

void ProfileChoicePanel::Store(int index) const {
    if (kind == Kind::Picture)
        PlayerProfile::SetPictureIndex(index);
    else
        PlayerProfile::SetFlagIndex(index);
}

void ProfileChoicePanel::ShowOnRow(const std::string& sprite) const {
    if (ProfilePreview* row = leaderboardItem.Get()) {
        if (kind == Kind::Picture)
            row->SetIcon(sprite);
        else
            row->SetFlag(sprite);
    }
    if (LeaderboardItem* board = leaderboardItemFake.Get()) {
        if (kind == Kind::Picture)
            board->SetIcon(sprite);
        else
            board->SetFlag(sprite);
    }
}

void ProfileChoicePanel::Awake() {
    engine::Transform* parent = content.Get();
    if (!parent || !countryButton) return;
    const std::optional<int> stored =
        PlayerProfile::ChoiceOf(Stored(), static_cast<int>(choices.size()));
    for (size_t i = 0; i < choices.size(); ++i) {
        ProfileChoiceButton& button = countryButton(*parent, static_cast<int>(i));
        button.SetIcon(choices[i]);
        button.SetIndex(static_cast<int>(i));
        button.SetActive(false);
        button.onSelected.Subscribe(this, &ProfileChoicePanel::Select);
        _buttons.emplace_back(&button);
        // With 8 choices, a stored 3 marks the fourth button; an empty result matches no turn of
        // the loop.
        if (stored && *stored == static_cast<int>(i)) {
            button.SetActive(true);
            _selected = &button;
            OnSelected.Raise(choices[i]);
            ShowOnRow(choices[i]);
        }
    }
}

void ProfileChoicePanel::OnDestroy() {
    for (const auto& ref : _buttons) {
        if (ProfileChoiceButton* button = ref.Get())
            button->onSelected.Unsubscribe(this, &ProfileChoicePanel::Select);
    }
}

void ProfileChoicePanel::Select(ProfileChoiceButton* button) {
    if (!button) return;
    // Unmarking comes before marking so that a second click on the current choice leaves it
    // marked.
    if (ProfileChoiceButton* previous = _selected.Get()) previous->SetActive(false);
    button->SetActive(true);
    // Stored before the event, so a listener that reads the profile finds the new choice.
    Store(button->index);
    _selected = button;
    const std::string sprite = button->sprite();
    OnSelected.Raise(sprite);
    ShowOnRow(sprite);
}

}  // namespace UI
