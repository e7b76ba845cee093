#pragma once
// Runs the game from the command line's choices: services, tuning, the engine and its scenes,
// then the headless loop or the window loop. Returns the process exit code.
#include "app/command_line.h"

int RunGame(const LaunchOptions& options);
