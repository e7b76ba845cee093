#pragma once
// ProfileChoicePanel: the profile's picture list or flag list. When it wakes it makes one choice
// button per picture from its template, marks the stored choice and shows it on the preview row;
// a click marks the clicked button, stores its index at once, raises OnSelected with its picture
// and shows it on the row. A stored index beyond the list marks nothing and leaves the row alone.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "ui/leaderboard/leaderboard_item.h"
#include "ui/profile/profile_choice_button.h"
#include "ui/profile/profile_preview.h"

namespace UI {

class ProfileChoicePanel : public engine::Component {
public:
    enum class Kind { Picture = 0, Flag = 1 };

    engine::Event<const std::string&> OnSelected;
    Kind kind = Kind::Picture;
    // The pictures offered, in list order (sprite names).
    std::vector<std::string> choices;
    // Makes the choice button for list position `index` under `content`.
    std::function<ProfileChoiceButton&(engine::Transform& content, int index)> countryButton;
    engine::Ref<engine::Transform> content;
    engine::Ref<ProfilePreview> leaderboardItem;
    // The player's row on the leaderboard, kept in step with every change (none: no board).
    engine::Ref<LeaderboardItem> leaderboardItemFake;

    void Awake() override;
    void OnDestroy() override;

    void Select(ProfileChoiceButton* button);
    const std::vector<engine::Ref<ProfileChoiceButton>>& buttons() const { return _buttons; }
    ProfileChoiceButton* current() const { return _selected.Get(); }

private:
    int Stored() const;
    void Store(int index) const;
    void ShowOnRow(const std::string& sprite) const;

    std::vector<engine::Ref<ProfileChoiceButton>> _buttons;
    engine::Ref<ProfileChoiceButton> _selected;
};

}  // namespace UI
