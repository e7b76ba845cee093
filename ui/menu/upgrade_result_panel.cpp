/*
 * Runs the result card: Show fills it, has the level raised and starts the half-second lock, and a
 * touch after that closes it. _canExit is the lock: the timer sets it, while Show, HideStatic and
 * the closing touch clear it. Show and the closing touch report through OnPanelStateChanged;
 * HideStatic reports nothing.
 */
#include "ui/menu/upgrade_result_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/localised_text.h"
#include "ui/menu/upgrade_item.h"

namespace Casual::Scripts {

namespace {

// Labels do not wrap by themselves: break a record's text between words into short lines.
std::string WrapWords(const std::string& text, size_t lineLength) {
    std::string out;
    size_t lineStart = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 counts the joining space. With a limit of 10, "deal more damage" gives 4 + 1 + 4 =
        // 9, which fits, then 9 + 1 + 6 = 16, which starts a new line. A word longer than the
        // limit is not split.
        if (!out.empty() && out.size() - lineStart + 1 + word.size() > lineLength) {
            out += '\n';
            lineStart = out.size();
        } else if (!out.empty()) {
            out += ' ';
        }
        out += word;
        start = end + 1;
    }
    return out;
}

void SetFixed(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
        engine::KeepUnlocalised(*t);
    }
}

}  // namespace

void UpgradeResultPanel::OnDestroy() {
    _exitTimer.Kill();
    _pop.Kill();
}

void UpgradeResultPanel::Show(const UpgradeItem& lastItem) {
    const UpgradeInfo& info = lastItem.upgradeInfo;
    const UpgradeType type = info.upgradeType;
    gameObject().SetActive(true);
    PlayOpen();
    if (engine::Image* image = upgradeImage.Get()) {
        image->preserveAspect = true;
        if (const engine::Image* shown = lastItem.icon.Get()) image->spriteName = shown->spriteName;
    }
    SetFixed(upgradeText, info.name);
    SetFixed(upgradeDescription, WrapWords(info.description, kDescriptionLineLength));
    const Save::UpgradeSaveData* levels = upgradeSaveData.Get();
    // Must be read before the event: listeners raise the level inside Raise, so the same call
    // gives the new value after it.
    const float before = levels ? levels->GetCurrentValueOfUpgradeSaveItem(type) : 0.0f;
    OnItemUpgraded.Raise(type);
    const float after = levels ? levels->GetCurrentValueOfUpgradeSaveItem(type) : 0.0f;
    if (engine::Text* t = oldValueText.Get()) t->SetText(info.PrintValue(before));
    if (engine::Text* t = newValueText.Get()) t->SetText(info.PrintValue(after));
    OnPanelStateChanged.Raise(true);

    _canExit = false;
    if (engine::GameObject* hint = continueHint.Get()) hint->SetActive(false);
    // A timer left from an earlier Show would unlock this one too soon.
    _exitTimer.Kill();
    engine::Ref<UpgradeResultPanel> self(this);
    _exitTimer = engine::tween::DelayedCall(
        kExitDelay,
        [self] {
            UpgradeResultPanel* panel = self.Get();
            if (!panel) return;
            panel->_canExit = true;
            if (engine::GameObject* hint = panel->continueHint.Get()) hint->SetActive(true);
        },
        true);
}

void UpgradeResultPanel::PlayOpen() {
    engine::Transform* shown = card.Get();
    if (!shown) return;
    // Two pops at once would both write the scale.
    _pop.Kill();
    shown->SetLocalScale(glm::vec3(0.6f));
    // Real time: the card pops the same way whatever the game's time scale.
    _pop =
        engine::tween::LocalScale(*shown, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetRealTime();
}

void UpgradeResultPanel::HideStatic() {
    _canExit = false;
    // A timer still running would unlock a card that is already hidden.
    _exitTimer.Kill();
    gameObject().SetActive(false);
}

void UpgradeResultPanel::OnPointerDown(engine::PointerEventData&) {
    if (!_canExit) return;
    // Cleared first, so a second touch cannot report the close twice.
    _canExit = false;
    gameObject().SetActive(false);
    OnPanelStateChanged.Raise(false);
}

}  // namespace Casual::Scripts
