#pragma once
// Image: a sprite (by name; the draw layer resolves names) or a plain coloured rectangle. A filled
// image shows only fillAmount of itself, which is how progress bars are drawn.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {

class Image : public Graphic {
public:
    std::string spriteName;
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1

    void FillDrawItem(UIDrawItem& item) const override;

private:
    float _fillAmount = 1.0f;
};

}  // namespace engine
