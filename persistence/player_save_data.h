#pragma once
// PlayerSaveData: a saveable player position; nothing in the game uses it yet.
#include <glm/glm.hpp>

#include "persistence/save_data.h"

namespace Save {

class PlayerSaveData : public SaveData {
public:
    glm::vec3 playerPosition{0.0f};

    std::vector<FieldInfo> Fields() override;
};

}  // namespace Save
