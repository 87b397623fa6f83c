/*
 * Packs each digit into a fixed number of bits and reads it back, with rows of m_rowBytes bytes,
 * so that a row is found by multiplication.
 */
#include "packedsolutions.h"

#include <bit>

namespace veltrum {

// Base 10 needs bit_width(9) = 4 bits, so 5 unknowns take 20 bits, rounded up to 3 bytes.
PackedSolutions::PackedSolutions(int unknownCount, int base)
    : m_unknownCount(unknownCount), m_bitsPerDigit(std::bit_width(static_cast<unsigned>(base - 1))),
      m_rowBytes((static_cast<std::size_t>(unknownCount) * m_bitsPerDigit + 7) / 8) {}

void PackedSolutions::append(equation::AssignmentView digits) {
    if (m_rowBytes == 0) {
        ++m_emptyRows;
        return;
    }
    // Digits go in from the lowest bit up; a digit has at most 6 bits, so 8 + 6 fit.
    std::uint32_t pending = 0;
    int pendingBits = 0;
    for (const std::uint8_t digit : digits) {
        pending |= static_cast<std::uint32_t>(digit) << pendingBits;
        pendingBits += m_bitsPerDigit;
        while (pendingBits >= 8) {
            m_bytes.push_back(static_cast<std::uint8_t>(pending));
            pending >>= 8;
            pendingBits -= 8;
        }
    }
    // The last partial byte is written with zeros above, so the next row starts on a fresh byte.
    if (pendingBits > 0) {
        m_bytes.push_back(static_cast<std::uint8_t>(pending));
    }
}

void PackedSolutions::append(const PackedSolutions& other) {
    m_emptyRows += other.m_emptyRows;
    m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
}

void PackedSolutions::unpack(std::size_t index, equation::Assignment& digits) const {
    digits.resize(static_cast<std::size_t>(m_unknownCount));
    // With no unknowns the loop below does not run and nothing is read.
    const std::uint8_t* next = m_bytes.data() + index * m_rowBytes;
    const std::uint32_t mask = (1u << m_bitsPerDigit) - 1;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    for (std::uint8_t& digit : digits) {
        // One byte is enough to refill, as a digit has at most 6 bits.
        if (pendingBits < m_bitsPerDigit) {
            pending |= static_cast<std::uint32_t>(*next++) << pendingBits;
            pendingBits += 8;
        }
        digit = static_cast<std::uint8_t>(pending & mask);
        pending >>= m_bitsPerDigit;
        pendingBits -= m_bitsPerDigit;
    }
}

} // namespace veltrum
