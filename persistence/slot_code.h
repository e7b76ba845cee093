#pragma once
// SlotCode: the int stored for every bench and board slot. A gun of level L is L (0..7), a blade
// of level L is L + 8; -1 is an empty slot (for a board slot: unlocked and empty), -2 a locked
// board slot.
#include <optional>

#include "core/turrets_data.h"

struct SlotCode {
    static constexpr int Empty = -1;
    static constexpr int Locked = -2;
    static constexpr int kBladeOffset = 8;
    // A blade of the top table level; no code above it is ever stored.
    static constexpr int kMaxCode = kBladeOffset + 7;

    struct Turret {
        TurretType type = TurretType::Gun;
        int level = 0;
        bool operator==(const Turret&) const = default;
    };

    // A gun above level 7 has no code (it would read back as a blade): that is a programmer's
    // mistake, and the turret table never has more than 8 gun rows.
    static int Encode(TurretType type, int level);
    // No turret for codes below 0.
    static std::optional<Turret> Decode(int code);
};
