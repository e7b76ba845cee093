/*
 * Answers lookups by type and level over the two lists of the turret table, where a row's index is
 * its level.
 */
#include "core/turrets_data.h"

const char* ToString(TurretType type) {
    switch (type) {
        case TurretType::Gun:
            return "Gun";
        case TurretType::Blade:
            return "Blade";
    }
    return "Unknown";
}

bool TurretData::isMaxLevel(const TurretsData& table) const {
    return level >= table.GetMaxLevelOfType(type);
}

const TurretData* TurretsData::GetTurretDataOf(TurretType type, int level) const {
    const std::vector<TurretData>* rows = nullptr;
    if (type == TurretType::Gun) {
        rows = &gunTurrets;
    }
    if (type == TurretType::Blade) {
        rows = &bladeTurrets;
    }
    // Tested while still an int: a negative level cast to size_t would become a huge index.
    if ((rows == nullptr) || level < 0 || level >= static_cast<int>(rows->size())) {
        return nullptr;
    }
    return &(*rows)[static_cast<size_t>(level)];
}

int TurretsData::GetMaxLevelOfType(TurretType type) const {
    if (type == TurretType::Gun) {
        // An empty list gives -1, and isMaxLevel is then true for level 0.
        return static_cast<int>(gunTurrets.size()) - 1;
    }
    if (type == TurretType::Blade) {
        return static_cast<int>(bladeTurrets.size()) - 1;
    }
    return 0;
}
