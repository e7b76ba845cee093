#pragma once
// Animator: plays an AnimatorController on its object: one current state, its normalised time
// (0 at its start, 1 after one length; it keeps counting while a looping state repeats), triggers
// that stay set until a transition uses them, bools and floats. Runs in Update with game time times
// `speed`. Trigger and parameter names may be passed as text or as StringToHash ids.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animator_controller.h"

namespace engine {

class Animator : public Component {
public:
    AnimatorControllerPtr controller;
    float speed = 1.0f;

    static int StringToHash(std::string_view name);

    void Awake() override;
    void Update() override;
    // Moves the state machine on by dt seconds of game time (before speed).
    void Advance(float dt);

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Jumps to the state at the normalised time; false (nothing changes) for an unknown name.
    // layer is accepted for callers that name one; there is a single layer.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);

    // "" when there is no controller or it has no states.
    const std::string& currentStateName() const;
    float normalizedTime() const { return _normalizedTime; }
    bool IsInState(std::string_view name) const { return currentStateName() == name; }

private:
    void EnsureState();
    void Enter(int state, float normalizedTime);
    bool TryTransitions(bool stateEnded);

    int _state = -1;
    float _normalizedTime = 0.0f;
    std::vector<int> _triggers;  // hashes currently set
    std::vector<std::pair<int, bool>> _bools;
    std::vector<std::pair<int, float>> _floats;
};

}  // namespace engine
