#pragma once
// The rules of dropping a turret, free of scene objects: what a slot does with a dragged turret
// and which target of a drop wins. The card (InventoryItemController) and the turret's placement
// side (TurretPlacement) ask these before they move anything.
#include <optional>

#include "persistence/slot_code.h"

// A turret as a slot sees it: its type and level.
using TurretKind = SlotCode::Turret;

// A dragged turret: its kind and whether it is at its type's top level.
struct DraggedTurret {
    TurretKind kind;
    bool isMaxLevel = false;
};

enum class SlotAction { Place = 0, Merge = 1, Refuse = 2 };

// A turret at its top level never merges; otherwise equal type and level merge.
bool CanMerge(const DraggedTurret& dragged, const TurretKind& occupant);

// A bench slot takes the card when empty and merges with an equal card.
SlotAction BenchSlotAction(const DraggedTurret& dragged, const std::optional<TurretKind>& occupant);
// A board slot does the same, but a locked slot refuses everything.
SlotAction BoardSlotAction(const DraggedTurret& dragged, bool unlocked,
                           const std::optional<TurretKind>& occupant);

// Where a drop may go, in the order tried; an empty entry is a target that does not exist (no
// slot under the pointer, no previous slot).
struct DropCandidates {
    std::optional<SlotAction> benchUnderPointer;
    std::optional<SlotAction> boardUnderPointer;
    std::optional<SlotAction> previousBench;
    std::optional<SlotAction> previousBoard;
};

enum class DropTarget {
    BenchUnderPointer = 0,
    BoardUnderPointer = 1,
    PreviousBench = 2,
    PreviousBoard = 3,
    Loose = 4,
};

// The first candidate that exists and does not refuse; Loose when none does. The previous bench
// slot comes before the previous board slot even for a turret picked up from the board.
DropTarget ChooseDropTarget(const DropCandidates& candidates);
