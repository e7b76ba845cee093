#pragma once
// The game's physics layers, by number for scene code and by name for lookups
// (engine::Layers::NameToLayer) once RegisterLayerNames has run. Layer 15 is used by number only
// (what zombies step aside from).
#include "engine/physics/layers.h"

namespace Content::Layers {

inline constexpr int TowerRoofDetector = engine::Layers::kFirstFree;
inline constexpr int TurretSlot = engine::Layers::kFirstFree + 1;
inline constexpr int InventorySlot = engine::Layers::kFirstFree + 2;

// Names the layers above in the engine's table.
void RegisterLayerNames();

}  // namespace Content::Layers
