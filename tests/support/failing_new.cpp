/*
 * Replaces the global operator new and delete with malloc and free, throwing std::bad_alloc for
 * the request sizes a test has picked.
 */
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace kov::test {

std::size_t g_nFailFrom = 0;
std::size_t g_nFailExactly = 0;

} // namespace kov::test

void* operator new(std::size_t nBytes)
{
    using kov::test::g_nFailExactly;
    using kov::test::g_nFailFrom;
    if ((g_nFailFrom != 0 && nBytes >= g_nFailFrom) || (g_nFailExactly != 0 && nBytes == g_nFailExactly)) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory, so a zero-byte request
    // takes one byte.
    if (void* p = std::malloc(nBytes != 0 ? nBytes : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
