#pragma once
// RectMask2D: clips its children to its rectangle without needing a graphic of its own.
#include "engine/core/component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
