#pragma once
// InventoryController: the shop on the gameplay screen and the bench behind it. Its three
// purchase buttons (a turret, the earning upgrade, the spawn-rate upgrade) show their prices and
// are pressable, with a white price, exactly while the gold covers them (a red price gets a lock
// beside it); every gold change
// refreshes them. A bought turret arrives as a card on the first free bench slot; a full bench
// spends nothing. The battle empties the bench when it ends (ResetInventory).
#include <array>
#include <limits>
#include <vector>
#include "battle/battle_context.h"

#include "battle/turret_controller.h"
#include "battle_flow/inventory_reset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

class InventorySlot;
class GameEconomyManager;

namespace engine {
class Button;
class Text;
}  // namespace engine

class InventoryController : public InventoryReset {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    static constexpr glm::vec4 kAffordableColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kUnaffordableColor{1.0f, 0.0f, 0.0f, 1.0f};

    // The bench slots in filling order.
    std::vector<engine::Ref<InventorySlot>> inventorySlots;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> buyButtonText;
    engine::Ref<engine::Button> earningUpgradeButton;
    engine::Ref<engine::Text> earningUpgradeButtonText;
    engine::Ref<engine::Button> spawnRateUpgradeButton;
    engine::Ref<engine::Text> spawnRateUpgradeButtonText;
    // Each price's lock, shown while the gold does not cover it (optional).
    engine::Ref<engine::GameObject> buyButtonLock;
    engine::Ref<engine::GameObject> earningUpgradeButtonLock;
    engine::Ref<engine::GameObject> spawnRateUpgradeButtonLock;
    engine::Prefab<TurretController> turretControllerPrefab;
    // The battle's prices and purchases.
    engine::Ref<GameEconomyManager> economy;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnGoldCurrencyUpdated(float amount);
    void UpdateBuyButton() const;
    void UpdateEarningUpgradeButton() const;
    void UpdateSpawnRateUpgradeButton() const;

    void OnClickedBuyButton() const;
    void OnClickedEarningUpgradeButton() const;
    void OnClickedSpawnRateUpgradeButton() const;

    // Every card on the bench leaves its slot (stored as empty) and its turret is destroyed.
    void ResetInventory() override;

    // The first empty bench slot in filling order; null when the bench is full.
    InventorySlot* FirstEmptySlot() const;

private:
    void RefreshAll() const;
    bool _subscribed = false;
    // The prices the buy, earning and spawn-rate labels show (NaN: not shown yet).
    mutable std::array<float, 3> _shownPrices{kNotShown, kNotShown, kNotShown};
    static constexpr float kNotShown = std::numeric_limits<float>::quiet_NaN();
};
