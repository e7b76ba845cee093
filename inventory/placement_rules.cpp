/*
 * Pure decisions about a drop, made from plain values with nothing moved. The slot functions turn
 * a slot's state into an action, and ChooseDropTarget ranks up to four such actions.
 */
#include "inventory/placement_rules.h"

namespace {

// A missing target and a refusing one count the same, so both let the search move on.
bool Accepts(const std::optional<SlotAction>& action) {
    return action && *action != SlotAction::Refuse;
}

}  // namespace

// Two level 2 turrets of one type merge; a level 2 and a level 3 do not.
bool CanMerge(const DraggedTurret& dragged, const TurretKind& occupant) {
    if (dragged.isMaxLevel) return false;
    return dragged.kind == occupant;
}

SlotAction BenchSlotAction(const DraggedTurret& dragged,
                           const std::optional<TurretKind>& occupant) {
    if (!occupant) return SlotAction::Place;
    return CanMerge(dragged, *occupant) ? SlotAction::Merge : SlotAction::Refuse;
}

SlotAction BoardSlotAction(const DraggedTurret& dragged, bool unlocked,
                           const std::optional<TurretKind>& occupant) {
    // The lock is tested before the occupant, so even an equal turret cannot merge into a locked
    // slot.
    if (!unlocked) return SlotAction::Refuse;
    return BenchSlotAction(dragged, occupant);
}

DropTarget ChooseDropTarget(const DropCandidates& candidates) {
    if (Accepts(candidates.benchUnderPointer)) return DropTarget::BenchUnderPointer;
    if (Accepts(candidates.boardUnderPointer)) return DropTarget::BoardUnderPointer;
    if (Accepts(candidates.previousBench)) return DropTarget::PreviousBench;
    if (Accepts(candidates.previousBoard)) return DropTarget::PreviousBoard;
    return DropTarget::Loose;
}
