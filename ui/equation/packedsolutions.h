// Solutions of an equation puzzle kept as tightly as their digits allow, so that a list of
// millions costs a few bytes a row: each digit takes the bits its base needs (4 for base 10),
// and each solution starts on a byte of its own so that blocks of them join by plain copying.
#pragma once

#include "equation/engine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veltrum {

class PackedSolutions {
public:
    PackedSolutions() = default;
    PackedSolutions(int unknownCount, int base);

    void append(equation::AssignmentView digits);
    // Appends every solution of `other`, which must have the same shape.
    void append(const PackedSolutions& other);
    void clear() { m_bytes.clear(); }

    std::size_t size() const { return m_rowBytes == 0 ? m_emptyRows : m_bytes.size() / m_rowBytes; }
    bool empty() const { return size() == 0; }
    int unknownCount() const { return m_unknownCount; }
    std::size_t bytesPerSolution() const { return m_rowBytes; }

    // The digits of solution `index` (below size()), written into `digits`.
    void unpack(std::size_t index, equation::Assignment& digits) const;

private:
    int m_unknownCount = 0;
    int m_bitsPerDigit = 1;
    std::size_t m_rowBytes = 0;
    std::size_t m_emptyRows = 0; // a puzzle of fixed digits only has solutions of no digits
    std::vector<std::uint8_t> m_bytes;
};

} // namespace veltrum
