/*
 * Sends the command line down one of three paths, the save tool, the simulation or the game, and
 * returns that path's exit code.
 */
#include <cstdio>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/save_tool.h"
#include "app/sim/sim_command.h"

int main(int argc, char** argv) {
    if (IsSaveToolCall(argc, argv)) {
        std::string out;
        std::string err;
        const int code = RunSaveTool(argc, argv, out, err);
        if (!out.empty()) std::fprintf(stdout, "%s\n", out.c_str());
        if (!err.empty()) std::fprintf(stderr, "%s%s", err.c_str(), err.back() == '\n' ? "" : "\n");
        return code;
    }
    if (IsSimCall(argc, argv)) return RunSimCommand(argc, argv);
    ParseOutcome parsed = ParseCommandLine(argc, argv);
    // Missing options end the run here: a message with exit code 0 goes to stdout, others to
    // stderr.
    if (!parsed.options) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    return RunGame(*parsed.options);
}
