// Preloaded into the real program: every nothrow allocation made by the
// program's own code fails, as if memory had run out; the libraries' own
// allocations go on as usual.

#include "nothrow_allocation.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdint>

namespace {

struct Range {
    std::uintptr_t begin = 0, end = 0;
};

// The main executable comes first in the list of loaded objects.
int findExecutable(dl_phdr_info* info, std::size_t, void* data)
{
    auto* range = static_cast<Range*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        if (range->begin == 0 || begin < range->begin)
            range->begin = begin;
        if (begin + segment.p_memsz > range->end)
            range->end = begin + segment.p_memsz;
    }
    return 1;
}

bool calledFromExecutable(const void* address)
{
    static Range executable;
    if (executable.end == 0)
        dl_iterate_phdr(findExecutable, &executable);
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    return a >= executable.begin && a < executable.end;
}

} // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateUnless(calledFromExecutable(__builtin_return_address(0)), size);
}
