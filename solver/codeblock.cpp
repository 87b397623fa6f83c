#include "codeblock.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace veltrum {

void CodeBlockFree::operator()(std::uint32_t* codes) const {
    ::operator delete (codes, std::align_val_t{alignment});
}

CodeBlock allocateCodes(std::size_t count) {
    const std::size_t bytes = count * sizeof(std::uint32_t);
    const bool huge = bytes % hugePageBytes == 0;
    const std::size_t alignment = huge ? hugePageBytes : alignof(std::max_align_t);
    void* const memory = ::operator new (bytes, std::align_val_t{alignment});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (huge) {
        // Only advice: where it is refused the block stays in small pages, as good as ever.
        madvise(memory, bytes, MADV_HUGEPAGE);
    }
#endif
    return CodeBlock(static_cast<std::uint32_t*>(memory), CodeBlockFree{alignment});
}

} // namespace veltrum
