#pragma once
// LevelManager: the root of an assembled runner level. Its spline list holds one entry per child
// in child order (null for a child without a spline, such as the finish).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/spline/spline_path.h"
#include "runner/finish_controller.h"

class PlayerController;

class LevelManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::SplinePath>> splineList;
    engine::Ref<FinishController> finishController;

    void SetPlayer(PlayerController*) {}
};
