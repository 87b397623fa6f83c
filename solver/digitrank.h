// Ranking of sequences of distinct digits, the compact form in which solutions are kept.
//
// The i-th digit (from 0) is one of the 10 - i digits the earlier ones left, so a sequence is a
// mixed-radix number below 10! / (10 - count)! < 2^22. Ranks ascend in the lexicographic order
// of the sequences, which lets the search sort solutions by rank.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace veltrum {

// digitAt(i) gives the i-th digit, i = 0 .. count - 1; the digits are distinct.
template <typename DigitAt> std::uint32_t rankDigits(int count, DigitAt digitAt) {
    std::uint32_t rank = 0;
    unsigned used = 0;
    for (int i = 0; i < count; ++i) {
        const auto digit = static_cast<unsigned>(digitAt(i));
        const auto choice = static_cast<unsigned>(std::popcount(((1u << digit) - 1) & ~used));
        rank = rank * static_cast<std::uint32_t>(10 - i) + choice;
        used |= 1u << digit;
    }
    return rank;
}

// Inverse of rankDigits: calls store(i, digit) for i = 0 .. count - 1.
template <typename Store> void unrankDigits(std::uint32_t rank, int count, Store store) {
    std::array<unsigned, 10> choice{};
    for (int i = count - 1; i >= 0; --i) {
        const auto radix = static_cast<std::uint32_t>(10 - i);
        choice[static_cast<std::size_t>(i)] = rank % radix;
        rank /= radix;
    }
    unsigned used = 0;
    for (int i = 0; i < count; ++i) {
        unsigned available = ~used & 0x3FF; // then drop the lowest ones, choice of them
        for (unsigned skip = choice[static_cast<std::size_t>(i)]; skip > 0; --skip) {
            available &= available - 1;
        }
        const int digit = std::countr_zero(available);
        store(i, digit);
        used |= 1u << digit;
    }
}

} // namespace veltrum
