#pragma once
// The replaceable nothrow allocation, the one the program uses for circles,
// made to fail when asked: shared by the library preloaded into the real
// program and the hook linked into the unit tests.

#include <cstddef>
#include <new>

inline void* allocateUnless(bool fail, std::size_t size) noexcept
{
    if (fail)
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
