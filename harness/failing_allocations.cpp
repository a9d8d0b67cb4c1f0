/*
 * Replaces the global nothrow operator new with one that a flag makes return null.
 */
#include "failing_allocations.h"

#include "nothrow_allocation.h"

namespace {
bool failing = false;
}

void failAllocations(bool fail) { failing = fail; }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateUnless(failing, size); }
