#pragma once
// LayoutElement: the sizes a layout group gives its object. A negative value means "not set":
// min 0, preferred the text's own size for a label and 0 otherwise, flexible 0. The fields are set
// when the element is built; a size that changes later (an animated width) goes through its
// setter, which tells the canvases to lay out again.
#include "engine/core/component.h"

namespace engine {

class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    void SetPreferredWidth(float width);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
