#pragma once
// Stage: marks the root of a stage piece (a length of road with its spline); the game never reads
// the id, it is there for whoever looks at the level.
#include <string>

#include "engine/core/component.h"

class Stage : public engine::Component {
public:
    std::string ID;
};
