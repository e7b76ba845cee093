/*
 * Packs a turret's type and level into one int and back, with blades placed kBladeOffset above
 * guns.
 */
#include "persistence/slot_code.h"

#include "engine/core/assert.h"

int SlotCode::Encode(TurretType type, int level) {
    GAME_ASSERT(level >= 0, "turret levels start at 0");
    if (type == TurretType::Blade) {
        return level + kBladeOffset;
    }
    // Gun level 8 would encode as 8, which Decode reads as blade level 0.
    GAME_ASSERT(level < kBladeOffset, "gun levels above 7 have no slot code");
    return level;
}

std::optional<SlotCode::Turret> SlotCode::Decode(int code) {
    if (code < 0) {
        return std::nullopt;
    }
    if (code >= kBladeOffset) {
        return Turret{TurretType::Blade, code - kBladeOffset};
    }
    return Turret{TurretType::Gun, code};
}
