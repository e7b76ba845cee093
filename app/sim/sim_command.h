#pragma once
// `merge-defence sim`: many seeded battles played by the automatic player, one process per battle
// (the game keeps process-wide objects), each in a save folder of its own, as many at a time as
// --jobs. One CSV row per battle, a one-line summary, an optional PNG plot; with --from-save the
// battles continue from a copy of a player's save, which is never opened itself.
// Exit codes: 0 done, 1 a battle could not be run, 2 bad arguments.
#include <string>

bool IsSimCall(int argc, const char* const* argv);
int RunSimCommand(int argc, const char* const* argv);
