/*
 * Checks a condition at run time and, when it is false, prints it with its source position and
 * aborts; nothing here depends on NDEBUG, so release builds check too.
 */
#pragma once
// Programmer mistakes stop the game with a message; bad outside data never goes through here.
#include <cstdio>
#include <cstdlib>

// The do/while makes each use one statement, so it fits an unbraced if/else.
#define GAME_ASSERT(cond, msg)                                                                    \
    do {                                                                                          \
        if (!(cond)) {                                                                            \
            std::fprintf(stderr, "assertion failed at %s:%d: %s (%s)\n", __FILE__, __LINE__, msg, \
                         #cond);                                                                  \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
