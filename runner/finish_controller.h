#pragma once
// FinishController: marks the end of a runner level; it does nothing.
#include "engine/core/component.h"

class FinishController : public engine::Component {};
