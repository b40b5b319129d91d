#include "bench/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace
{
// Plain thread-locals of the executable live in its static TLS block: reading them never
// allocates, so they are safe inside malloc.
thread_local bool counted = false;
thread_local long long news = 0;
thread_local long long mallocs = 0;
} // namespace

void dmCountAllocationsOfThisThread()
{
    counted = true;
}

dmAllocCount dmAllocationsSoFar()
{
    return {news, mallocs};
}

#ifdef DM_COUNT_MALLOC
extern "C"
{
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);

// Defined in the executable, these come before the C library's for every shared library too;
// the rest of the allocator (free, memalign) stays the C library's, which these forward to.
void* malloc(size_t size)
{
    if (counted)
        ++mallocs;
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    if (counted)
        ++mallocs;
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size)
{
    if (counted)
        ++mallocs;
    return __libc_realloc(p, size);
}
}

bool dmMallocIsCounted()
{
    return true;
}
#else
bool dmMallocIsCounted()
{
    return false;
}
#endif

void* operator new(size_t size)
{
    if (counted)
        ++news;
    if (size == 0)
        size = 1;
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return ::operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
