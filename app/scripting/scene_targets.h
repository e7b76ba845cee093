#pragma once
// SceneTargets: what pointer scripts, the automatic player and the state dump tap by name in the
// running game. UI elements answer through engine::Tappable, with the bench slots (the
// "InventorySlot" layer, where a dragged card drops) counting as targets; world objects answer
// when a collider of theirs sits on the "TurretSlot" layer that the board's taps and drops look
// for, at their position seen through the game camera. A new button on any screen, or a new slot,
// is found by its object name with no other change.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/tappable.h"

class SceneTargets {
public:
    SceneTargets();

    engine::TapTarget Find(std::string_view name) const { return _query.Find(name); }
    // Where a tap at the object lands, without asking what covers it.
    std::optional<glm::vec2> Point(const engine::GameObject& object) const {
        return _query.Point(object);
    }
    // The names of everything tappable now, sorted: the state dump's "tappable".
    std::vector<std::string> TappableNames() const { return _query.Names(); }
    // Every named element a finger could aim at, with its point, size and why it is not
    // tappable: the state dump's "elements".
    std::vector<engine::Tappable::Element> Elements() const { return _query.Elements(); }

private:
    engine::Tappable _query;
};
