#pragma once
// `merge-defence save export FILE` and `merge-defence save import FILE` (with --save-dir): the
// player's save as a JSON document and back. Exit codes: 0 done, 1 the save is in use or cannot
// be read or written, 2 bad arguments or a document that is not a save this game can take.
#include <string>

// True when the command line asks for the save tool (its first word is "save").
bool IsSaveToolCall(int argc, const char* const* argv);
// Runs it; what it says goes to `out` (results) and `err` (problems).
int RunSaveTool(int argc, const char* const* argv, std::string& out, std::string& err);
