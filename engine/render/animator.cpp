#include "engine/render/animator.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// This is 32-bit FNV-1a; the byte cast keeps the result the same whether char is signed or not.
// Triggers and parameters are stored only by this number, so two names that collide would share
// one entry.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::Awake() { EnsureState(); }
void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::EnsureState() {
    if (!controller || controller->states.empty()) {
        _state = -1;
        return;
    }
    // Also catches a controller swapped for a smaller one: index 4 with two states goes back to
    // state 0, while an index that still fits is kept with its time.
    if (_state < 0 || _state >= static_cast<int>(controller->states.size())) Enter(0, 0.0f);
}

void Animator::Enter(int state, float normalizedTime) {
    _state = state;
    _normalizedTime = normalizedTime;
}

void Animator::Advance(float dt) {
    EnsureState();
    if (_state < 0) return;
    if (dt > 0.0f) {
        const AnimatorState& st = controller->states[static_cast<size_t>(_state)];
        // With dt 0.5, both speeds 1 and length 2, this adds 0.25. The floor on length avoids
        // dividing by zero.
        _normalizedTime += dt * speed * st.speed / std::max(st.length, 1e-4f);
    }
    // A few hops at most, so that a ring of transitions cannot hang a frame.
    for (int hop = 0; hop < 8; ++hop) {
        // Entering a state resets its time to 0, so after the first hop no atEnd transition can
        // fire in this call.
        if (!TryTransitions(_normalizedTime >= 1.0f)) break;
    }
}

bool Animator::TryTransitions(bool stateEnded) {
    const std::string& current = controller->states[static_cast<size_t>(_state)].name;
    // Every animator asks every frame, and nearly always no trigger is set (a looping state counts
    // on past its end, so an end is no rarer): the cheap tests come first, the name compares and
    // the search for the state last.
    const auto fires = [&](const AnimatorTransition& t) {
        if (t.trigger.empty() && t.boolName.empty() && !t.atEnd) return false;
        if (t.atEnd && !stateEnded) return false;
        if (!t.trigger.empty() && (_triggers.empty() || !IsTriggerSet(StringToHash(t.trigger))))
            return false;
        if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) return false;
        // As a view, so that a name of another length is told apart without a compare.
        const bool fromAny = t.from.empty() || std::string_view(t.from) == "Any";
        if (!fromAny && t.from != current) return false;
        if (fromAny && t.to == current) return false;
        return controller->FindState(t.to) >= 0;
    };
    // The first transition that fires wins; it uses up its trigger.
    const auto it = std::ranges::find_if(controller->transitions, fires);
    if (it == controller->transitions.end()) return false;
    if (!it->trigger.empty()) ResetTrigger(StringToHash(it->trigger));
    Enter(controller->FindState(it->to), 0.0f);
    return true;
}

void Animator::SetTrigger(int id) {
    if (!IsTriggerSet(id)) _triggers.push_back(id);
}
void Animator::ResetTrigger(int id) { std::erase(_triggers, id); }
bool Animator::IsTriggerSet(int id) const {
    return std::find(_triggers.begin(), _triggers.end(), id) != _triggers.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    const int id = StringToHash(name);
    for (auto& [k, v] : _bools) {
        if (k == id) {
            v = value;
            return;
        }
    }
    _bools.emplace_back(id, value);
}

bool Animator::GetBool(std::string_view name) const {
    const int id = StringToHash(name);
    for (const auto& [k, v] : _bools) {
        if (k == id) return v;
    }
    return false;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int id = StringToHash(name);
    for (auto& [k, v] : _floats) {
        if (k == id) {
            v = value;
            return;
        }
    }
    _floats.emplace_back(id, value);
}

float Animator::GetFloat(std::string_view name) const {
    const int id = StringToHash(name);
    for (const auto& [k, v] : _floats) {
        if (k == id) return v;
    }
    return 0.0f;
}

bool Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    if (!controller) return false;
    const int index = controller->FindState(std::string(stateName));
    if (index < 0) return false;
    // Triggers stay set, and no transition is tried until the next Advance.
    Enter(index, normalizedTime);
    return true;
}

const std::string& Animator::currentStateName() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    if (!controller || controller->states.empty()) return none;
    // Before its first update it stands in the default state.
    if (_state < 0 || _state >= static_cast<int>(controller->states.size()))
        return controller->states.front().name;
    return controller->states[static_cast<size_t>(_state)].name;
}

}  // namespace engine
