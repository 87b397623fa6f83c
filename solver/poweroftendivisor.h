// Divisibility by a fixed power of ten without a division, which would cost more than all
// the rest of a search step: n is a multiple of d = m * 2^k (m odd) exactly when n times the
// inverse of m modulo 2^64, rotated right by k bits, is at most (2^64 - 1) / d.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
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

// 10^18 is the largest power of ten in 64 bits.
inline constexpr int maxPowerOfTen = 18;

// Divisors by 10^0 ... 10^18, indexed by the exponent.
inline constexpr std::array<PowerOfTenDivisor, maxPowerOfTen + 1> powerOfTenDivisors = [] {
    std::array<PowerOfTenDivisor, maxPowerOfTen + 1> divisors{};
    std::int64_t power = 1;
    for (int exponent = 1; exponent <= maxPowerOfTen; ++exponent) {
        power *= 10;
        divisors[static_cast<std::size_t>(exponent)] = PowerOfTenDivisor(power);
    }
    return divisors;
}();

// The exponent of the largest power of ten (up to 10^18) dividing n; 0 counts as ending in all
// of them. The divisions are by a constant, which costs a multiplication, where one by a power
// held in a variable would cost more than the rest of a search's setup.
constexpr int trailingZeros(std::int64_t n) {
    int zeros = 0;
    while (zeros < maxPowerOfTen && n % 10 == 0) {
        n /= 10;
        ++zeros;
    }
    return zeros;
}

} // namespace veltrum
