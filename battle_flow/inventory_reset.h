#pragma once
// InventoryReset: what the battle controller asks of the inventory when a battle finishes: take
// every turret off the bench and destroy it. The inventory's controller derives from this.
class InventoryReset {
public:
    virtual ~InventoryReset() = default;
    virtual void ResetInventory() = 0;
};
