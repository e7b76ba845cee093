/*
 * Runs a program as a child process, waits for it to end and reports its wall time, processor time
 * and peak memory, with two helpers for percentiles and for a command-line option. A launch that
 * fails returns the result as it was default-built; the figures are filled in only once the child
 * has been waited for.
 */
#include "bench/common/game_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace bench {
namespace {

double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

}  // namespace

GameProcess RunGameProcess(const std::vector<std::string>& args, const LaunchSetup& setup) {
    GameProcess out;
    if (args.empty()) return out;
    // posix_spawn wants writable char pointers, so argv points into this copy, which must stay
    // unchanged until the spawn.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = setup.environment;
    for (char** e = environ; *e; ++e) {
        if (setup.replacedPrefix.empty() || !std::string_view(*e).starts_with(setup.replacedPrefix))
            env.emplace_back(*e);
    }
    // Pointers are taken only after env has stopped growing, because a reallocation would move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, setup.stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // argv[0] is used as a path; posix_spawn does not search PATH.
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return out;
    int status = 0;
    rusage usage{};
    // wait4 yields the resource usage of this one child, not a sum over all children.
    if (wait4(pid, &status, 0, &usage) != pid) return out;
    out.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    out.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    out.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    // A child ended by a signal keeps its measurements but is not ok.
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // Nearest rank, rounded half up: with 10 values, p = 0.5 gives 4.5 + 0.5, index 5. The min
    // keeps the index inside the list.
    return v[std::min(v.size() - 1,
                      static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

std::string TakeGameFlag(int& argc, char** argv, const std::string& fallback) {
    std::string game = fallback;
    constexpr std::string_view kGame = "--game=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(kGame)) continue;
        game = std::string(arg.substr(kGame.size()));
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        // The next argument has moved into this slot, so it is looked at again; with several flags
        // the last one wins.
        --i;
    }
    return game;
}

}  // namespace bench
