/*
 * Copies the stored player name into the text field and the preview rows, then passes each later
 * edit on to the profile, to listeners and to the rows.
 */
#include "ui/profile/profile_name_panel.h"

#include "retention/player_profile.h"

namespace UI {

void ProfileNamePanel::Awake() {
    const std::string name = Retention::PlayerProfile::Name();
    if (engine::InputField* field = inputField.Get()) {
        // Filling the field silently, and before subscribing, keeps the stored name from being
        // written straight back and announced as a change.
        field->SetTextWithoutNotify(name);
        field->onValueChanged.Subscribe(this, &ProfileNamePanel::SetPlayerName);
    }
    if (ProfilePreview* row = leaderboardItem.Get()) row->SetName(name);
    if (LeaderboardItem* board = leaderboardItemFake.Get()) board->SetPlayerName(name);
}

void ProfileNamePanel::OnDestroy() {
    if (engine::InputField* field = inputField.Get())
        field->onValueChanged.Unsubscribe(this, &ProfileNamePanel::SetPlayerName);
}

void ProfileNamePanel::SetPlayerName(const std::string& name) {
    // The profile is updated first, so OnNameChanged listeners can already read the new name from
    // it.
    Retention::PlayerProfile::SetName(name);
    OnNameChanged.Raise(name);
    if (ProfilePreview* row = leaderboardItem.Get()) row->SetName(name);
    if (LeaderboardItem* board = leaderboardItemFake.Get()) board->SetPlayerName(name);
}

void ProfileNamePanel::OpenNameSelection() const {
    if (engine::InputField* field = inputField.Get()) field->ActivateInputField();
}

}  // namespace UI
