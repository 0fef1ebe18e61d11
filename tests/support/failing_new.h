#pragma once

#include <cstddef>

// An executable that compiles failing_new.cpp in replaces the global
// allocator, so that chosen requests can be made to fail on demand: the
// only honest way to reach the paths that handle an allocation failure.
// Everything else still gets its memory.
namespace kov::test {

// Requests of at least this many bytes fail while it is not 0.
extern std::size_t g_nFailFrom;
// Requests of exactly this many bytes fail while it is not 0.
extern std::size_t g_nFailExactly;

} // namespace kov::test
