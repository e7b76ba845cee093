// The scene targets find the inventory's slots in their sources: their users do not see inventory/.
#include "app/scripting/scene_targets.h"
#include "inventory/turret_slot.h"
