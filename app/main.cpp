#include <cstdio>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
    ParseOutcome parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    return RunGame(*parsed.options);
}
