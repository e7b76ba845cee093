/*
 * Fills one grid cell from its upgrade record and toggles its focus frame. SetItem must run before
 * ShowLevel, which computes the value from the stored record. Parts left unset are skipped.
 */
#include "ui/menu/upgrade_item.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/draw/sprites.h"
#include "engine/ui/localised_text.h"

namespace Casual::Scripts {

void UpgradeItem::SetItem(const UpgradeInfo& info) {
    upgradeInfo = info;
    if (engine::Image* image = icon.Get()) image->spriteName = info.icon;
    if (engine::Text* label = nameText.Get()) {
        label->SetText(info.name);
        engine::KeepUnlocalised(*label);
    }
}

void UpgradeItem::ShowFocus() {
    if (engine::Image* frame = focus.Get()) frame->gameObject().SetActive(true);
}

void UpgradeItem::HideFocus() {
    if (engine::Image* frame = focus.Get()) frame->gameObject().SetActive(false);
}

bool UpgradeItem::IsFocusShown() const {
    const engine::Image* frame = focus.Get();
    // Reads the frame's own flag, so a lit frame counts as shown under a hidden parent too.
    return frame && frame->gameObject().activeSelf();
}

void UpgradeItem::ShowLevel(int level) {
    if (engine::Text* label = levelText.Get()) label->SetText(std::to_string(level));
    if (engine::Text* label = valueText.Get())
        label->SetText(upgradeInfo.PrintValue(upgradeInfo.ValueAt(level)));
}

bool IsKnownUpgradeIcon(std::string_view sprite) {
    // Registering first lets the upgrade names be found even before a screen is built.
    RegisterUpgradeIcons();
    return engine::Sprites::Has(sprite);
}

}  // namespace Casual::Scripts
