#pragma once
// RewardMultiplierItem: the label of one sector of the reward multiplier ("2X", "1.5X").
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class RewardMultiplierItem : public engine::Component {
public:
    engine::Ref<engine::Text> multiplierText;

    void SetMultiplier(float multiplier) const;
};

// The multiplier in its shortest decimal form followed by "X": 2 → "2X", 1.5 → "1.5X".
std::string MultiplierLabel(float multiplier);
