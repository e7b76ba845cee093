/*
 * Stores a material's parameters in one map per kind, looked up by name. The name "_Color" is
 * routed to the color field by the colour accessors, so it never enters the colour map. Reading a
 * missing name returns a default and adds nothing.
 */
#include "engine/render/material.h"

namespace engine {
namespace {
constexpr std::string_view kMainColor = "_Color";

template <typename Map>
auto Find(const Map& map, std::string_view key) {
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    return map.find(key);
}
}  // namespace

bool Material::HasProperty(std::string_view p) const {
    // The main colour always exists, so "_Color" is true even on a new material.
    return p == kMainColor || _floats.contains(p) || _colors.contains(p) || _vectors.contains(p) ||
           _textureOffsets.contains(p);
}

float Material::GetFloat(std::string_view p, float fallback) const {
    const auto it = Find(_floats, p);
    return it == _floats.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view p, float value) {
    const auto it = _floats.find(p);
    if (it != _floats.end()) {
        it->second = value;
    } else {
        // A key string is built only for a new name; later writes update the entry in place.
        _floats.emplace(std::string(p), value);
    }
}

glm::vec4 Material::GetColor(std::string_view p) const {
    if (p == kMainColor) return color;
    const auto it = Find(_colors, p);
    // A missing colour is all zeros, alpha included, not white.
    return it == _colors.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetColor(std::string_view p, const glm::vec4& value) {
    if (p == kMainColor) {
        color = value;
        return;
    }
    const auto it = _colors.find(p);
    if (it != _colors.end()) {
        it->second = value;
    } else {
        _colors.emplace(std::string(p), value);
    }
}

// Vectors and colours are separate: a value set with SetColor isn't found here, and "_Color" has
// no special meaning.
glm::vec4 Material::GetVector(std::string_view p) const {
    const auto it = Find(_vectors, p);
    return it == _vectors.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetVector(std::string_view p, const glm::vec4& value) {
    const auto it = _vectors.find(p);
    if (it != _vectors.end()) {
        it->second = value;
    } else {
        _vectors.emplace(std::string(p), value);
    }
}

glm::vec2 Material::GetTextureOffset(std::string_view texture) const {
    const auto it = Find(_textureOffsets, texture);
    return it == _textureOffsets.end() ? glm::vec2(0.0f) : it->second;
}

void Material::SetTextureOffset(std::string_view texture, const glm::vec2& offset) {
    const auto it = _textureOffsets.find(texture);
    if (it != _textureOffsets.end()) {
        it->second = offset;
    } else {
        _textureOffsets.emplace(std::string(texture), offset);
    }
}

}  // namespace engine
