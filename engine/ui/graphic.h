#pragma once
// Graphic: the base of everything the canvas draws (Image, Text). It carries the colour, whether
// pointer rays stop on it, and the name of the material the draw layer should use. An object
// carries at most one graphic (a second one is neither drawn nor hit).
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class RectTransform;
class Canvas;
struct UIDrawItem;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    std::string materialName;

    RectTransform* rectTransform() const;
    // The nearest canvas among this object and its parents.
    Canvas* canvas() const;

    // Multiplies the colour when drawn; selectables set it for their pressed and disabled looks so
    // that the designer's colour stays as set.
    glm::vec4 tint() const { return _tint; }
    void SetTint(glm::vec4 tint) { _tint = tint; }

    // Screen-space hit test against the rectangle, honouring rotation and scale.
    bool HitTest(glm::vec2 screenPoint) const;
    // Fills the kind-specific part of a draw item; geometry, colour and clipping are set by the
    // canvas.
    virtual void FillDrawItem(UIDrawItem& item) const = 0;

private:
    glm::vec4 _tint{1.0f};
};

}  // namespace engine
