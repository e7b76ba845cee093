/*
 * The returned accessors refer to this component's own field and must not outlive it.
 */
#include "persistence/player_save_data.h"

#include "persistence/json_glm.h"

namespace Save {

std::vector<FieldInfo> PlayerSaveData::Fields() {
    return {Field("playerPosition", playerPosition)};
}

}  // namespace Save
