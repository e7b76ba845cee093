// game_levels links game_core, which uses no content: the palette is not on its path.
#include "content/palette.h"
#include "levels/camera_controller.h"
