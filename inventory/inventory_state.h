#pragma once
// The inventory part of the headless state dump: the bench and board codes as stored, what the
// slots hold, the shop buttons' prices and pressable states, and the wallet's balance.
#include <nlohmann/json.hpp>

#include "inventory/gameplay_panel.h"

nlohmann::json InventoryState(const GameplayPanel& panel);
