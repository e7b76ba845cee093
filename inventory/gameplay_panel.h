#pragma once
// The battle screen's inventory, assembled in code the way a scene file would hold it: the bench
// (a main row and a second panel behind its toggle), the three purchase buttons with their price
// labels, the next-level button, the gold wallet with its coin pool, the board slots on the
// battlefield's anchors and the tap input of the battlefield. It wires the battle controller's
// inventory, wallet and turret template (which gains the bench card). The app calls it inside the
// main scene's builder, after BuildBattlefield.
//
// Elements carry stable names for pointer scripts and the automatic player: buyButton,
// zombieValueButton, spawnRateButton, nextLevelButton, benchToggleButton, islot0.. (bench, main
// row first), tslot0.. (board, by anchor id), wallet.
#include <vector>

#include "battle/board_anchor.h"
#include "battle_flow/gameplay_controller.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "inventory/currency_controller.h"
#include "inventory/inventory_controller.h"
#include "inventory/inventory_slot.h"
#include "inventory/next_level_button.h"
#include "inventory/secondary_inventory_controller.h"
#include "inventory/turret_slot.h"
#include "inventory/world_tap_input.h"

struct GameplayPanelOptions {
    int benchSlots = 8;
    int secondaryBenchSlots = 8;
    int coinPoolSize = 30;
};

struct GameplayPanel {
    engine::Ref<engine::Transform> root;
    engine::Ref<InventoryController> inventory;
    engine::Ref<SecondaryInventoryController> secondaryInventory;
    engine::Ref<NextLevelButton> nextLevelButton;
    engine::Ref<Casual::Scripts::CurrencyController> wallet;
    engine::Ref<WorldTapInput> tapInput;
    // Main row first, then the second panel's.
    std::vector<engine::Ref<InventorySlot>> benchSlots;
    std::vector<engine::Ref<TurretSlot>> boardSlots;
    // The battle's turret template with the bench card added.
    engine::Prefab<TurretController> turretPrefab;
};

// The turret template with a bench card made under `cardParent` for every turret.
engine::Prefab<TurretController> WithBenchCard(engine::Prefab<TurretController> turretPrefab,
                                               engine::Transform& cardParent);

// `panel` is the gameplay screen's root: a rect filling its canvas, centred on it. `walletParent`
// takes the wallet (the currency panel); the gameplay panel when null.
GameplayPanel BuildGameplayPanel(engine::Transform& panel, GameplayController* battle,
                                 const std::vector<engine::Ref<BoardAnchor>>& boardAnchors,
                                 engine::Transform* walletParent = nullptr,
                                 const GameplayPanelOptions& options = {});
