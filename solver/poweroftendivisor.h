// Divisibility by a fixed power of ten without a division, which would cost more than all
// the rest of a search step: n is a multiple of d = m * 2^k (m odd) exactly when n times the
// inverse of m modulo 2^64, rotated right by k bits, is at most (2^64 - 1) / d.
#pragma once

#include <bit>
#include <cstdint>

namespace veltrum {

class PowerOfTenDivisor {
public:
    constexpr PowerOfTenDivisor() = default; // divides by 1
    constexpr explicit PowerOfTenDivisor(std::int64_t power) {
        std::uint64_t odd = static_cast<std::uint64_t>(power);
        while ((odd & 1) == 0) {
            odd >>= 1;
            ++m_shift;
        }
        m_inverse = odd; // right in the lowest 3 bits; each step doubles that
        for (int i = 0; i < 5; ++i) {
            m_inverse *= 2 - odd * m_inverse;
        }
        m_limit = ~std::uint64_t{0} / static_cast<std::uint64_t>(power);
    }

    constexpr bool divides(std::int64_t n) const {
        const std::uint64_t magnitude = n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n)
                                              : static_cast<std::uint64_t>(n);
        return std::rotr(magnitude * m_inverse, m_shift) <= m_limit;
    }

private:
    std::uint64_t m_inverse = 1;
    int m_shift = 0;
    std::uint64_t m_limit = ~std::uint64_t{0};
};

} // namespace veltrum
