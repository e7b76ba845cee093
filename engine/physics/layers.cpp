/*
 * Keeps one process-wide table of layer names, which lookups scan and the setter overwrites in
 * place, and turns lists of names into bit masks through the same lookup.
 */
#include "engine/physics/layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount> BuiltInNames() {
    std::array<std::string, Layers::kCount> names;
    names[Layers::Default] = "Default";
    names[Layers::TransparentFX] = "TransparentFX";
    names[Layers::IgnoreRaycast] = "Ignore Raycast";
    names[Layers::Water] = "Water";
    names[Layers::UI] = "UI";
    return names;
}

std::array<std::string, Layers::kCount>& Names() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static std::array<std::string, Layers::kCount> names = BuiltInNames();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount || name.empty()) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void Layers::ResetNames() { Names() = BuiltInNames(); }

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view n : names) {
        const int layer = Layers::NameToLayer(n);
        // With the built-in names, "Water" and "UI" give 1<<4 | 1<<5 = 0x30.
        if (layer >= 0) bits |= 1u << layer;
    }
    return LayerMask(bits);
}

}  // namespace engine
