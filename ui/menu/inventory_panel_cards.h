#pragma once
// InventoryPanelCards: the turret collection's cards on the inventory sub-screen, one per type
// and level of the turret table. A level the player has reached shows its turret in colour; one
// not reached yet is a dark silhouette under a lock. The cards refresh whenever the sub-screen
// is shown, from the collection the battle keeps.
#include <vector>

#include "core/turrets_data.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "inventory/turret_collection.h"
#include "ui/menu/inventory_panel.h"

namespace UI {

class InventoryPanelCards : public engine::Component {
public:
    struct Card {
        TurretType type = TurretType::Gun;
        int level = 0;
        engine::Ref<engine::Image> sprite;
        engine::Ref<engine::GameObject> lock;
    };

    engine::Ref<InventoryPanel> panel;
    engine::Ref<TurretCollection> collection;
    std::vector<Card> cards;

    void Awake() override;
    void OnDestroy() override;

    void Refresh();
    // True when the card shows its turret in colour (the level is reached).
    static bool ShowsUnlocked(const Card& card);

private:
    bool _subscribed = false;
};

}  // namespace UI
