#pragma once
#include "high/top.h"  // the breach: a low header reaching up
