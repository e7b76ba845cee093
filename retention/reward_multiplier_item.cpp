/*
 * Turns a multiplier into its label and shows it on the sector's text.
 */
#include "retention/reward_multiplier_item.h"

#include <charconv>

std::string MultiplierLabel(float multiplier) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, multiplier);
    // to_chars writes no terminating zero, so result.ptr marks the end.
    return std::string(buffer, result.ptr) + "X";
}

void RewardMultiplierItem::SetMultiplier(float multiplier) const {
    if (engine::Text* text = multiplierText.Get()) text->SetText(MultiplierLabel(multiplier));
}
