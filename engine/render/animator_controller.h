#pragma once
// AnimatorController: the definition of an animation state machine, shared by every Animator made
// from the same template: named states with a length and looping, and transitions that fire on a
// trigger, on a bool, or when the state has played to its end. Built in code from tuning data.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
};

struct AnimatorTransition {
    std::string from;  // "" (or "Any") leaves from any state
    std::string to;
    std::string trigger;   // fires when this trigger is set ("" for none)
    std::string boolName;  // or when this bool equals boolValue ("" for none)
    bool boolValue = true;
    bool atEnd = false;  // or when a state has played once through (normalised time >= 1)
};

struct AnimatorController {
    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorTransition> transitions;

    int FindState(const std::string& name) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
