#pragma once
// Tappable: finds what a finger can tap, by object name, in the loaded scenes, with no list of
// names kept anywhere. Pointer scripts, the automatic player and the state dump ask it.
//
// A UI element (an object with a RectTransform) is tappable when it is active, takes pointer
// events itself (a Selectable, or any press, click, drag or drop handler; or a ray-target graphic
// on one of `dropLayers`, the places a drag drops on), its Selectable and the canvas groups above
// it allow it, the centre of its rectangle is on screen, and a ray there meets it (or something
// inside it) first. Other objects are left to `worldCheck`, which the game gives for the objects
// it shows through its camera; a world point under a UI ray target counts as covered, since the
// UI takes that touch.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/layers.h"

namespace engine {

class GameObject;

// Ordered from tappable to unheard of; a name held by several objects answers with the best.
enum class TapStatus {
    Tappable = 0,
    Covered = 1,          // another element takes the touch at its point
    NotInteractable = 2,  // shown, but a press would not act on it
    OffScreen = 3,
    Hidden = 4,  // inactive in the hierarchy
    Unknown = 5,
};

struct TapTarget {
    TapStatus status = TapStatus::Unknown;
    // Where a tap at it lands (screen pixels, origin bottom left); set while it is on screen.
    std::optional<glm::vec2> point;
    // What stops a tap, in words for an error message; empty when tappable.
    std::string why;

    bool tappable() const { return status == TapStatus::Tappable; }
};

class Tappable {
public:
    // For an active object that is not a UI element: none when it is no tap target; else its
    // point (status Tappable; screen bounds and UI cover are checked afterwards) or a refusal.
    using WorldCheck = std::function<std::optional<TapTarget>(const GameObject& object)>;

    LayerMask dropLayers = LayerMask::None();
    WorldCheck worldCheck;

    // The best answer among the objects with the name in the current world's loaded scenes.
    TapTarget Find(std::string_view name) const;
    TapTarget Check(const GameObject& object) const;
    // Where a tap at the object would land: Check's point, found without the rays that tell a
    // covered element from a tappable one (the point is the same either way).
    std::optional<glm::vec2> Point(const GameObject& object) const;
    // The names of everything tappable now, sorted, each once.
    std::vector<std::string> Names() const;

    // A named element that takes the pointer, tappable or not, for the state dump.
    struct Element {
        std::string name;
        TapTarget target;
        std::optional<glm::vec2> size;  // of its rectangle on screen (UI elements)
        std::string reason;  // "hidden", "not interactable", "covered by 'X'", "off screen"; empty
                             // when tappable
    };
    // Every named UI element that takes pointer events or is a drop target, shown or hidden, and
    // every world object the game lets a finger tap, in scene order.
    std::vector<Element> Elements() const;

private:
    // Without rays, what is on screen and takes the pointer answers Tappable.
    TapTarget CheckUI(const GameObject& object, bool rays) const;
    TapTarget CheckWorld(const GameObject& object, bool rays) const;
};

}  // namespace engine
