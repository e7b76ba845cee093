#include <cstdio>

#include "app/command_line.h"
#include "engine/runtime/engine.h"

int main(int argc, char** argv) {
    ParseOutcome parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    const LaunchOptions& options = *parsed.options;
    engine::Engine engine({options.seed});
    const long frames = options.frames ? *options.frames
                                       : static_cast<long>((options.seconds ? *options.seconds : 1.0) /
                                                           options.dt);
    for (long i = 0; i < frames; ++i) engine.Tick(static_cast<float>(options.dt));
    return 0;
}
