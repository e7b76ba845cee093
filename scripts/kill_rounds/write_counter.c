// Loaded into the game by kill_rounds.py (LD_PRELOAD): counts the writes to the save file and
// its log, and kills the process with SIGKILL just before write number KILL_AT_WRITE. With
// KILL_AT_WRITE unset or 0 it only counts, and prints the total to COUNT_FILE at exit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long writes;
static long killAt = -1;

static int IsSaveFd(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = '\0';
    const char* name = strrchr(target, '/');
    name = name ? name + 1 : target;
    return strcmp(name, "save.db") == 0 || strcmp(name, "save.db-wal") == 0 ||
           strcmp(name, "save.db-frames") == 0;
}

static void Count(int fd) {
    if (killAt < 0) {
        const char* text = getenv("KILL_AT_WRITE");
        killAt = text ? atol(text) : 0;
    }
    if (!IsSaveFd(fd)) return;
    ++writes;
    if (killAt > 0 && writes == killAt) kill(getpid(), SIGKILL);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    Count(fd);
    return real(fd, buf, count, offset);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    Count(fd);
    return real(fd, buf, count, offset);
}

__attribute__((destructor)) static void Report(void) {
    const char* path = getenv("COUNT_FILE");
    if (!path) return;
    FILE* out = fopen(path, "w");
    if (!out) return;
    fprintf(out, "%ld\n", writes);
    fclose(out);
}
