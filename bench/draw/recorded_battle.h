#pragma once
// A busy battle as the game draws it: the real main scene played by the automatic player for a
// few minutes of game time, then one frame recorded through the game's own painters at each
// picture size asked for.
#include <vector>

#include <glm/glm.hpp>

#include "engine/draw/draw_list.h"

namespace bench {

struct RecordedFrame {
    glm::ivec2 size{0};
    engine::DrawList list;
};

// One frame per size, all of the same moment of the battle; empty (with a line on stderr) when
// the scene could not be built.
std::vector<RecordedFrame> RecordBusyBattle(const std::vector<glm::ivec2>& sizes,
                                            float gameSeconds);

}  // namespace bench
