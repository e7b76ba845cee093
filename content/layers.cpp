/*
 * Names three engine layers, each string matching its constant's spelling.
 */
#include "content/layers.h"

namespace Content::Layers {

void RegisterLayerNames() {
    // Plain Layers would mean Content::Layers here, hence engine::.
    engine::Layers::SetLayerName(TowerRoofDetector, "TowerRoofDetector");
    engine::Layers::SetLayerName(TurretSlot, "TurretSlot");
    engine::Layers::SetLayerName(InventorySlot, "InventorySlot");
}

}  // namespace Content::Layers
