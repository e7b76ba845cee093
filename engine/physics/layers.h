#pragma once
// Physics layers: every GameObject has a layer number 0..31 (GameObject::layer()); colliders on it
// are filtered by LayerMask in queries and, through the physics world's layer matrix, in trigger
// contacts. Layers is the name table that scene code and designers use; the engine names
// only its own layers.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    // Layers 8 and up are the game's to name (SetLayerName at start-up).
    static constexpr int kFirstFree = 8;

    // -1 for a name that no layer has.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // Names a layer (replacing its old name); false for a layer outside 0..31 or an empty name.
    static bool SetLayerName(int layer, std::string name);
    // Back to the engine's own names.
    static void ResetNames();
};

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}  // NOLINT(google-explicit-constructor)

    static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < Layers::kCount ? LayerMask(1u << layer) : LayerMask(0u);
    }
    // Every layer except "Ignore Raycast": what a ray hits when the caller names no mask.
    static constexpr LayerMask DefaultRaycastLayers() {
        return LayerMask(~(1u << Layers::IgnoreRaycast));
    }

    // Unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static LayerMask GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && (value >> layer & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
