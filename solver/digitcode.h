// Sequences of distinct digits as one 32-bit number, the compact form in which solutions are
// kept.
//
// The code is the digits written in base 10, the first one most significant. Nine digits fit
// in 32 bits; of ten distinct digits the last is left out, being the one the other nine leave
// (its value is 45 minus their sum). Codes of sequences of one length ascend in the sequences'
// lexicographic order, so sorting codes sorts solutions. Encoding is a multiply-add per digit
// and decoding a division by a constant, so neither needs a bit count: the build targets the
// plain x86-64 baseline, where that is a library call.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace veltrum {

inline constexpr int maxCodedDigits = 9; // digits stored; a tenth is derived

// digitAt(i) gives the i-th digit, i = 0 .. count - 1 (count <= 10); the digits are distinct.
template <typename DigitAt> constexpr std::uint32_t encodeDigits(int count, DigitAt digitAt) {
    std::uint32_t code = 0;
    const int stored = count < maxCodedDigits ? count : maxCodedDigits;
    for (int i = 0; i < stored; ++i) {
        code = code * 10 + static_cast<std::uint32_t>(digitAt(i));
    }
    return code;
}

// Inverse of encodeDigits: calls store(i, digit) for i = count - 1 down to 0.
template <typename Store> constexpr void decodeDigits(std::uint32_t code, int count, Store store) {
    const int stored = count < maxCodedDigits ? count : maxCodedDigits;
    int sum = 0;
    for (int i = stored - 1; i >= 0; --i) {
        const auto digit = static_cast<int>(code % 10);
        code /= 10;
        sum += digit;
        store(i, digit);
    }
    if (count > maxCodedDigits) {
        store(maxCodedDigits, 45 - sum);
    }
}

// The digits of a code as characters, for rendering many solutions: a fixed-width text where
// the i-th digit of a count-digit code lies at digitCharIndex(count, i). The code is written in
// decimal with all its digits at once in one 64-bit word, with no loop and no branch: the cost
// of a solution in a long report.
using DigitChars = std::array<char, 10>;

constexpr int digitCharIndex(int count, int i) {
    const int stored = count < maxCodedDigits ? count : maxCodedDigits;
    return i < stored ? maxCodedDigits - stored + i : maxCodedDigits;
}

// Fills out[0 .. 8] with the code in decimal, zero-padded to nine digits, and out[9] with the
// digit those nine leave (meaningful only for a ten-digit code).
inline void decodeDigitChars(std::uint32_t code, DigitChars& out) {
    const std::uint32_t first = code / 100'000'000;
    const std::uint32_t rest = code % 100'000'000;
    // The last eight digits, split into halves of four digits, then into pairs, then into
    // digits, each step dividing every lane at once by a multiplication: the lanes' values
    // are small enough that no product reaches into the next lane. Lanes lie in memory order
    // (the leading half in the low bits), for a little-endian store.
    std::uint64_t x = rest / 10'000 | std::uint64_t{rest % 10'000} << 32;
    std::uint64_t q = (x * 10486 >> 20) & 0x0000'007F'0000'007Full; // x / 100 for x < 10^4
    x = q | (x - q * 100) << 16;
    q = (x * 103 >> 10) & 0x000F'000F'000F'000Full; // x / 10 for x < 100
    x = q | (x - q * 10) << 8;
    // The eight digits' sum, in the top byte of one product.
    const auto sum = static_cast<std::uint32_t>(x * 0x0101'0101'0101'0101ull >> 56) + first;
    x |= 0x3030'3030'3030'3030ull; // '0' in every byte
    static_assert(std::endian::native == std::endian::little);
    out[0] = static_cast<char>('0' + first);
    std::memcpy(&out[1], &x, sizeof x);
    out[9] = static_cast<char>('0' + 45 - sum);
}

} // namespace veltrum
