/*
 * Shows each card in colour or locked by comparing its level with the one the collection reports
 * for its type. Awake draws once and ties Refresh to the panel's show event; ShowsUnlocked reads
 * back the look Refresh wrote.
 */
#include "ui/menu/inventory_panel_cards.h"

#include "content/palette.h"

namespace UI {

namespace {

// Dark enough to read as a shape, not as the turret's art.
constexpr engine::Color kSilhouette{0.09f, 0.08f, 0.12f, 1.0f};

}  // namespace

void InventoryPanelCards::Awake() {
    if (InventoryPanel* screen = panel.Get()) {
        screen->OnPanelShown.Subscribe(this, &InventoryPanelCards::Refresh);
        _subscribed = true;
    }
    Refresh();
}

void InventoryPanelCards::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    if (InventoryPanel* screen = panel.Get())
        screen->OnPanelShown.Unsubscribe(this, &InventoryPanelCards::Refresh);
}

void InventoryPanelCards::Refresh() {
    const TurretCollection* reached = collection.Get();
    // -1 lies below level 0, so without a collection even level 0 stays locked.
    const int gun = reached ? reached->Reached(TurretType::Gun) : -1;
    const int blade = reached ? reached->Reached(TurretType::Blade) : -1;
    for (const Card& card : cards) {
        // Any type but Blade uses the gun level. With gun at 2, gun cards 0 to 2 show in colour
        // and 3 is locked.
        const bool unlocked = card.level <= (card.type == TurretType::Blade ? blade : gun);
        if (engine::Image* image = card.sprite.Get())
            image->color = (unlocked ? engine::Color::White() : kSilhouette).ToVec4();
        if (engine::GameObject* lock = card.lock.Get()) lock->SetActive(!unlocked);
    }
}

// False if either ref is empty. The exact colour match works because Refresh writes the same
// White() value.
bool InventoryPanelCards::ShowsUnlocked(const Card& card) {
    const engine::GameObject* lock = card.lock.Get();
    const engine::Image* image = card.sprite.Get();
    return lock && image && !lock->activeSelf() && image->color == engine::Color::White().ToVec4();
}

}  // namespace UI
