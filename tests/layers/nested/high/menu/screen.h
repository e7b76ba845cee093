#pragma once
#include "low/widgets/button.h"
