#pragma once
// Mask: clips its children to its rectangle, for drawing and for pointer rays. With
// showMaskGraphic off the graphic on the mask object itself is not drawn (it still takes rays).
// Rotated masks clip drawing by their screen bounds; rays are clipped exactly.
#include "engine/core/component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
