#pragma once
// InventoryReset: what the battle controller asks of the inventory when a battle finishes: take
// every turret off the bench and destroy it. The inventory's controller derives from this.
#include "engine/core/component.h"
class InventoryReset : public engine::Component {
public:
    virtual void ResetInventory() = 0;
};
