// engine_ui reads the localisation tables in its sources only: its users do not see the platform.
#include "engine/platform/localisation.h"
#include "engine/ui/button.h"
