#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run on a broken promise of the code under test, so libFuzzer
// keeps the input and the replay test fails on it. Unlike assert it stays
// in Release builds.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
