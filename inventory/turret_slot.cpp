/*
 * Runs a board slot from locked to bought to occupied. Start reads the stored code, settles the
 * lock, then brings the turret back through TurretPlacement::PlaceOnSlot, which calls PlaceTurret
 * here. After that, gold changes and slot purchases refresh the price label. Changes of lock or
 * turret are saved at once, except picking a turret up, which waits for ReleaseHold.
 */
#include "inventory/turret_slot.h"

#include "core/event_manager.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "inventory/big_number_converter.h"
#include "inventory/turret_placement.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"
#include "persistence/player_pref_keys.h"
#include "persistence/slot_code.h"

namespace {

constexpr glm::vec4 kAffordable{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kUnaffordable{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

float TurretSlot::SlotPrice() const {
    const GameEconomyManager* counters = economy.Get();
    // Without an economy the price reads 0, yet OnTap still refuses to unlock the slot.
    return counters ? counters->GetRawValue(GameEconomyManager::ValueType::TurretSlotCost) : 0.0f;
}

void TurretSlot::Start() {
    const int code = PlayerPrefKeys::GetTurretSlotInfo(ID);
    // This relies on the locked code being lower than Empty, so Empty and the codes above it mean
    // unlocked.
    _isUnlocked = code >= SlotCode::Empty;
    if (startUnlocked) {
        _isUnlocked = true;
        // Nothing is placed yet, so this writes Empty even over a stored turret; the code read
        // above is still in hand, and a successful restore writes it again.
        SaveSlotInfo();
    }
    // The lock must be settled before this, because PlaceOnSlot refuses a locked slot.
    if (code >= 0) RestorePlacedTurret(code);
    SetSlot();
    if (GameEconomyManager* counters = economy.Get()) {
        counters->OnPurchasedTurretSlot.Subscribe(this, &TurretSlot::SetSlot);
    }
    Game::EventManager::GoldCurrencyUpdated.Subscribe(this, &TurretSlot::OnGoldCurrencyUpdated);
    _subscribed = true;
}

void TurretSlot::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    if (GameEconomyManager* counters = economy.Get()) {
        counters->OnPurchasedTurretSlot.Unsubscribe(this, &TurretSlot::SetSlot);
    }
    Game::EventManager::GoldCurrencyUpdated.Unsubscribe(this, &TurretSlot::OnGoldCurrencyUpdated);
}

void TurretSlot::SetSlot() const {
    if (mesh) mesh->SetActive(_isUnlocked);
    if (costComponent) costComponent->SetActive(!_isUnlocked);
    if (FloatingText* label = costText.Get()) {
        // Formatted only when the price moved: gold changes nearly every frame, a price rarely.
        if (const float price = SlotPrice(); price != _shownPrice) {
            // The shown price starts as NaN, which differs from every number, so the first call
            // with a label sets the text, even for a price of 0.
            label->text = BigNumberConverter::ConvertBigNumber(price, 2, "$");
            _shownPrice = price;
        }
        label->color = HasEnoughMoneyToUnlock() ? kAffordable : kUnaffordable;
    }
}

void TurretSlot::OnGoldCurrencyUpdated(float /*amount*/) const { SetSlot(); }

void TurretSlot::OnTap() {
    if (_isUnlocked) return;
    engine::SaveAction action;  // the price paid and the slot unlocked together
    GameEconomyManager* counters = economy.Get();
    // The slot unlocks only after the purchase succeeds; a refused one leaves the lock and the
    // stored code as they were.
    if (!counters || !counters->MakePurchase(GameEconomyManager::ValueType::TurretSlotCost)) return;
    _isUnlocked = true;
    SaveSlotInfo();
    SetSlot();
}

bool TurretSlot::HasEnoughMoneyToUnlock() const {
    return CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold) >= SlotPrice();
}

void TurretSlot::PlaceTurret(TurretController* turret) {
    if (!_isUnlocked) return;
    placedTurret = turret;
    SaveSlotInfo();
}

bool TurretSlot::RemovePlacedTurret(TurretController* turret) {
    if (!_isUnlocked || !turret || placedTurret.Get() != turret) return false;
    placedTurret = nullptr;
    SaveSlotInfo();
    return true;
}

bool TurretSlot::HoldPlacedTurret(TurretController* turret) {
    if (!_isUnlocked || !turret || placedTurret.Get() != turret) return false;
    placedTurret = nullptr;
    // Not saved: the stored code still names this turret, and SaveSlotInfo falls back to the held
    // one.
    _held = turret;
    return true;
}

void TurretSlot::ReleaseHold(const TurretController* turret) {
    if (!turret || _held.Get() != turret) return;
    _held = nullptr;
    // Writes Empty if the turret went elsewhere, or the code of whatever stands here now.
    SaveSlotInfo();
}

void TurretSlot::RemoveTurret(TurretController& turret) { RemovePlacedTurret(&turret); }

bool TurretSlot::TakeTurretBack(TurretController& turret) {
    return TurretPlacement::PlaceOnSlot(turret, *this);
}

void TurretSlot::RestorePlacedTurret(int code) {
    const std::optional<SlotCode::Turret> kind = SlotCode::Decode(code);
    if (!kind) return;
    TurretController* turret = TurretPlacement::CreateTurret(
        battleContext ? battleContext->turretPrefab : engine::Prefab<TurretController>{},
        kind->type, kind->level);
    if (!turret) {
        engine::Log::Warning("board slot ", ID, ": stored code ", code,
                             " cannot be restored; the slot is left empty");
        // With nothing placed or held, this replaces the unusable code, so the next start does not
        // try it again.
        SaveSlotInfo();
        return;
    }
    TurretPlacement::PlaceOnSlot(*turret, *this);
}

void TurretSlot::SaveSlotInfo() const {
    int code = _isUnlocked ? SlotCode::Empty : SlotCode::Locked;
    if (const TurretController* turret = placedTurret ? placedTurret.Get() : _held.Get()) {
        code = TurretPlacement::CodeOf(*turret);
    }
    PlayerPrefKeys::SetTurretSlotInfo(ID, code);
}
