/*
 * Keeps three purchase buttons in step with the player's gold and fills or empties the bench.
 * Awake subscribes the handlers, Start has the bench slots restore their cards, and each gold
 * event then runs through RefreshAll into one shared routine that sets button, lock and label. A
 * click goes the other way: it asks the economy for the purchase and, only if that succeeds, acts
 * and refreshes its own button. Click handlers and ResetInventory open a SaveAction first, so
 * their changes are stored together.
 */
#include "inventory/inventory_controller.h"

#include "battle/battle_context.h"
#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "inventory/big_number_converter.h"
#include "inventory/inventory_item_controller.h"
#include "inventory/inventory_slot.h"
#include "inventory/turret_placement.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"

namespace {

using ValueType = GameEconomyManager::ValueType;

// shownPrice is the number the label's text was last formatted from: gold changes nearly every
// frame of a battle, a price only on a purchase.
void RefreshPurchaseButton(const GameEconomyManager* economy, engine::Button* button,
                           engine::Text* label, engine::GameObject* lock, ValueType type,
                           float& shownPrice) {
    // Without an economy there is no price to compare, so button, lock and label stay as they are.
    if (!economy) return;
    const float gold = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    const float price = economy->GetRawValue(type);
    // Gold equal to the price is enough: at a price of 50, 50 gold enables the button and 49.5
    // does not.
    const bool affordable = gold >= price;
    if (button) button->interactable = affordable;
    // The lock says what the red says, for players who do not tell red from white.
    if (lock) lock->SetActive(!affordable);
    if (label) {
        label->color = affordable ? InventoryController::kAffordableColor
                                  : InventoryController::kUnaffordableColor;
        // shownPrice starts as NaN, which is unequal to every number, so the first refresh always
        // writes the text. Later refreshes write it only when the price has changed.
        if (price != shownPrice) {
            label->SetText(BigNumberConverter::ConvertBigNumber(price, 2, "$"));
            shownPrice = price;
        }
    }
}

}  // namespace

void InventoryController::Awake() {
    Game::EventManager::GoldCurrencyUpdated.Subscribe(this,
                                                      &InventoryController::OnGoldCurrencyUpdated);
    // Set only here, so OnDestroy does nothing for a controller that never woke.
    _subscribed = true;
    if (buyButton) buyButton->onClick.Subscribe(this, &InventoryController::OnClickedBuyButton);
    if (earningUpgradeButton) {
        earningUpgradeButton->onClick.Subscribe(
            this, &InventoryController::OnClickedEarningUpgradeButton);
    }
    if (spawnRateUpgradeButton) {
        spawnRateUpgradeButton->onClick.Subscribe(
            this, &InventoryController::OnClickedSpawnRateUpgradeButton);
    }
}

void InventoryController::Start() {
    // Slots on a hidden bench panel get no first frame of their own until shown; their stored
    // cards must be back before a purchase looks for a free slot.
    for (const engine::Ref<InventorySlot>& slot : inventorySlots) {
        if (slot) slot->EnsureRestored();
    }
    // Sets the buttons once by hand, since gold events arrive only later and the labels would
    // otherwise have no price until then.
    RefreshAll();
}

// The gold event is static and can outlive this controller, so a handler left subscribed would be
// called on a destroyed object. Each subscription made in Awake is undone here.
void InventoryController::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    Game::EventManager::GoldCurrencyUpdated.Unsubscribe(
        this, &InventoryController::OnGoldCurrencyUpdated);
    if (buyButton) buyButton->onClick.Unsubscribe(this, &InventoryController::OnClickedBuyButton);
    if (earningUpgradeButton) {
        earningUpgradeButton->onClick.Unsubscribe(
            this, &InventoryController::OnClickedEarningUpgradeButton);
    }
    if (spawnRateUpgradeButton) {
        spawnRateUpgradeButton->onClick.Unsubscribe(
            this, &InventoryController::OnClickedSpawnRateUpgradeButton);
    }
}

void InventoryController::RefreshAll() const {
    UpdateBuyButton();
    UpdateEarningUpgradeButton();
    UpdateSpawnRateUpgradeButton();
}

void InventoryController::OnGoldCurrencyUpdated(float /*amount*/) { RefreshAll(); }

// The three update methods differ only in what they pass on. Each needs its own index in
// _shownPrices, because two labels sharing one would overwrite each other's last shown price and
// rewrite their text needlessly.
void InventoryController::UpdateBuyButton() const {
    RefreshPurchaseButton(economy.Get(), buyButton.Get(), buyButtonText.Get(), buyButtonLock.Get(),
                          ValueType::TurretCost, _shownPrices[0]);
}

void InventoryController::UpdateEarningUpgradeButton() const {
    RefreshPurchaseButton(economy.Get(), earningUpgradeButton.Get(), earningUpgradeButtonText.Get(),
                          earningUpgradeButtonLock.Get(), ValueType::ZombieValueUpgradeCost,
                          _shownPrices[1]);
}

void InventoryController::UpdateSpawnRateUpgradeButton() const {
    RefreshPurchaseButton(economy.Get(), spawnRateUpgradeButton.Get(),
                          spawnRateUpgradeButtonText.Get(), spawnRateUpgradeButtonLock.Get(),
                          ValueType::SpawnRateCost, _shownPrices[2]);
}

InventorySlot* InventoryController::FirstEmptySlot() const {
    for (const engine::Ref<InventorySlot>& slot : inventorySlots) {
        if (slot && slot->IsFree()) return slot.Get();
    }
    return nullptr;
}

void InventoryController::OnClickedBuyButton() const {
    engine::SaveAction action;  // one purchase: gold, counters and the new turret together
    // The slot is looked up before MakePurchase, so a full bench returns while no gold has been
    // spent.
    InventorySlot* slot = FirstEmptySlot();
    if (!slot) return;
    GameEconomyManager* counters = economy.Get();
    if (!counters || !counters->MakePurchase(ValueType::TurretCost)) return;
    // The first turret since the economy was reset is always a gun.
    TurretType type = TurretType::Gun;
    // Read after MakePurchase, so a count of 1 means the purchase just made. For later ones, with
    // a gunTurretRate of 0.7, a roll of 0.69 keeps the gun and a roll of 0.7 makes a blade.
    if (counters->turretsPurchased != 1.0f &&
        engine::Random::Value() >= BattleContext::Settings(battleContext.Get()).gunTurretRate) {
        type = TurretType::Blade;
    }
    TurretController* turret = TurretPlacement::CreateTurret(turretControllerPrefab, type, 0);
    InventoryItemController* card = turret ? TurretPlacement::CardOf(*turret) : nullptr;
    if (card) {
        // PlaceOnSlot starts its flight from where the card is, so this must come first for the
        // card to fly out of the buy button.
        if (buyButton) card->transform().SetPosition(buyButton->transform().position());
        card->PlaceOnSlot(slot, true);
    } else {
        engine::Log::Error("bought a ", ToString(type), " turret that could not be made");
        // A turret that came without a card could not be put on the bench, so it is not left
        // behind in the scene.
        if (turret) engine::Destroy(&turret->gameObject());
    }
    UpdateBuyButton();
}

void InventoryController::OnClickedEarningUpgradeButton() const {
    engine::SaveAction action;
    if (economy && economy->MakePurchase(ValueType::ZombieValueUpgradeCost)) {
        UpdateEarningUpgradeButton();
    }
}

void InventoryController::OnClickedSpawnRateUpgradeButton() const {
    engine::SaveAction action;
    if (economy && economy->MakePurchase(ValueType::SpawnRateCost)) UpdateSpawnRateUpgradeButton();
}

void InventoryController::ResetInventory() {
    engine::SaveAction action;
    for (const engine::Ref<InventorySlot>& slot : inventorySlots) {
        if (!slot) continue;
        // A card in the player's hand goes with the bench it was picked up from.
        InventoryItemController* card = slot->GetPlacedItem();
        // The card is fetched before ResetSlot, while the slot can still name it.
        if (!card) card = slot->GetHeldItem();
        if (!card) continue;
        slot->ResetSlot();
        if (TurretController* turret = card->turretController.Get()) {
            turret->DestroyTurret();
        } else {
            // A card with no turret has nothing to be destroyed through, so its own object is
            // destroyed.
            engine::Destroy(&card->gameObject());
        }
    }
}
