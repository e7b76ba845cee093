#pragma once
// The stage templates a runner level is assembled from, made in code as prefabs: each is a
// length of road along its spline (control points in the stage's own space, starting at its
// origin and heading along +Z), with the road surface laid along the curve. Found by name, as the
// "StagesInfo" table names them.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "runner/stage.h"

namespace StageLibrary {

// Half the width of a normal road, metres; the runner's sideways limit keeps inside it.
inline constexpr float kRoadHalfWidth = 3.8f;
// Narrower than the road but never narrower than the runner's steering range (±3): a runner at
// the edge of its range still stands on the planks.
inline constexpr float kNarrowBridgeHalfWidth = 3.2f;

// Null when no template has the name.
engine::Prefab<Stage> Find(const std::string& name);
// Every template's name, in a fixed order.
const std::vector<std::string>& Names();

}  // namespace StageLibrary
