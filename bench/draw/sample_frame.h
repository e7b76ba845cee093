#pragma once
// A battle frame drawn the way the game draws one, at any output size (laid out on the
// 1080x1920 reference and scaled): sky, tower wall and roof board, zombies, turrets, bullets,
// effects and the UI. The counts make it as busy as wanted.
#include <glm/glm.hpp>

#include "engine/draw/draw_list.h"

namespace bench {

struct FrameCounts {
    int zombies = 300;
    int turrets = 50;
    int bullets = 2000;
    int labels = 40;
};

void BuildSampleFrame(engine::DrawList& dl, glm::vec2 outputSize, const FrameCounts& counts,
                      float time);

}  // namespace bench
