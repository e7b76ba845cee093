#pragma once
// UpgradeItem: one icon of the upgrade grid: the record it shows, its icon, the bright frame the
// roulette lights up, and the record's level and value under the name.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/upgrade_data.h"

namespace Casual::Scripts {

class UpgradeItem : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> focus;
    UpgradeInfo upgradeInfo;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> valueText;

    // Keeps the record and shows its icon and name.
    void SetItem(const UpgradeInfo& info);
    void ShowFocus();
    void HideFocus();
    bool IsFocusShown() const;
    // The level under the name and the record's value at it.
    void ShowLevel(int level);
};

// Registers the upgrade icons' sprites (idempotent); called with the screens' sprites.
void RegisterUpgradeIcons();
// Whether an upgrade record's icon can be drawn: the game's sprites with the upgrade icons.
bool IsKnownUpgradeIcon(std::string_view sprite);

}  // namespace Casual::Scripts
