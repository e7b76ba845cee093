#pragma once
// Names in Material::shader that the world's draw layer paints differently from a plain shape:
// a quad whose shader is "sprite:<name>" shows that sprite, and a renderer whose shader is
// "clouds" is not a shape at all but carries the sky's clouds: their drift is its material's
// "_CloudTex" offset (x, in the painter's cloud units).
#include <string_view>

namespace engine::material_shaders {

inline constexpr std::string_view kSpritePrefix = "sprite:";
inline constexpr std::string_view kClouds = "clouds";
inline constexpr std::string_view kCloudTexture = "_CloudTex";

}  // namespace engine::material_shaders
