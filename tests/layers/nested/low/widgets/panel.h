#pragma once
#include "high/menu/screen.h"    // the breach: a sub-folder of the low layer reaching up
#include "low/widgets/button.h"  // its own layer, another family: allowed
