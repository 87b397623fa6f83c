// Memory for the solution list's digit codes.
//
// A search may record millions of solutions in a fraction of a second, and then taking the
// fresh memory from the system one small page at a time, a fault for every 4 KB, costs more
// than recording them. A block the size of a huge page is therefore aligned to one and offered
// to the system for a huge page (Linux transparent huge pages, which the usual "madvise"
// setting grants only on request): one fault where there were five hundred. Where none is
// granted the block is plain memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace veltrum {

inline constexpr std::size_t hugePageBytes = std::size_t{2} << 20;

struct CodeBlockFree {
    std::size_t alignment;
    void operator()(std::uint32_t* codes) const;
};
using CodeBlock = std::unique_ptr<std::uint32_t[], CodeBlockFree>;

// Room for `count` codes, left uninitialised. Throws std::bad_alloc.
CodeBlock allocateCodes(std::size_t count);

} // namespace veltrum
