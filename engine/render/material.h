#pragma once
// Material: the look of a renderer, named, with a main colour and named float, colour and vector
// parameters (texture offsets are vectors named after the texture). Materials are shared assets:
// renderers hold them by shared pointer, so changing a shared material changes every renderer
// that uses it; Renderer::material() gives a renderer its own copy first.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, const glm::vec4& color = glm::vec4(1.0f))
        : name(std::move(name)), color(color) {}

    std::string name;
    glm::vec4 color{1.0f};
    // What the draw layer should paint with ("" = plain colour); free text it understands.
    std::string shader;

    bool HasProperty(std::string_view property) const;
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetFloat(std::string_view property, float value);
    glm::vec4 GetColor(std::string_view property) const;  // "_Color" is the main colour
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view property) const;
    void SetVector(std::string_view property, const glm::vec4& value);
    glm::vec2 GetTextureOffset(std::string_view texture) const;
    void SetTextureOffset(std::string_view texture, const glm::vec2& offset);

    const std::map<std::string, float, std::less<>>& floats() const { return _floats; }
    const std::map<std::string, glm::vec4, std::less<>>& colors() const { return _colors; }
    const std::map<std::string, glm::vec4, std::less<>>& vectors() const { return _vectors; }

private:
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::map<std::string, glm::vec4, std::less<>> _vectors;
    std::map<std::string, glm::vec2, std::less<>> _textureOffsets;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
