#pragma once
// ProfileNamePanel: the profile's name field. When it wakes it puts the stored name into the
// field without a change event and shows it on the preview row; every change of the field's text
// (each keystroke, a paste, a script's typing) stores the name at once, raises OnNameChanged and
// shows it on the row. Any text is kept as typed, the empty one too.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/ui/input_field.h"
#include "ui/leaderboard/leaderboard_item.h"
#include "ui/profile/profile_preview.h"

namespace UI {

class ProfileNamePanel : public engine::Component {
public:
    engine::Event<const std::string&> OnNameChanged;
    engine::Ref<ProfilePreview> leaderboardItem;
    // The player's row on the leaderboard, kept in step with every change (none: no board).
    engine::Ref<LeaderboardItem> leaderboardItemFake;
    engine::Ref<engine::InputField> inputField;

    void Awake() override;
    void OnDestroy() override;

    void SetPlayerName(const std::string& name);
    // Focuses the field, which opens the device's keyboard with the field's text.
    void OpenNameSelection() const;
};

}  // namespace UI
