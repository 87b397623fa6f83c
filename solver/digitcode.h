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
// the i-th digit of a count-digit code lies at digitCharIndex(count, i). Writing the code in
// decimal two digits at a time gives every stored digit in a few multiplications, with no
// loop over the digits.
using DigitChars = std::array<char, 10>;

constexpr int digitCharIndex(int count, int i) {
    const int stored = count < maxCodedDigits ? count : maxCodedDigits;
    return i < stored ? maxCodedDigits - stored + i : maxCodedDigits;
}

// Fills out[0 .. 8] with the code in decimal, zero-padded to nine digits, and out[9] with the
// digit those nine leave (meaningful only for a ten-digit code).
inline void decodeDigitChars(std::uint32_t code, DigitChars& out) {
    static constexpr char pairs[] = "00010203040506070809"
                                    "10111213141516171819"
                                    "20212223242526272829"
                                    "30313233343536373839"
                                    "40414243444546474849"
                                    "50515253545556575859"
                                    "60616263646566676869"
                                    "70717273747576777879"
                                    "80818283848586878889"
                                    "90919293949596979899";
    static constexpr std::array<std::uint8_t, 100> pairSums = [] {
        std::array<std::uint8_t, 100> sums{};
        for (int i = 0; i < 100; ++i) {
            sums[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i / 10 + i % 10);
        }
        return sums;
    }();
    const std::uint32_t first = code / 100'000'000;
    const std::uint32_t rest = code % 100'000'000;
    const std::uint32_t high = rest / 10'000;
    const std::uint32_t low = rest % 10'000;
    const std::uint32_t pair[4] = {high / 100, high % 100, low / 100, low % 100};
    out[0] = static_cast<char>('0' + first);
    std::uint32_t sum = first;
    for (std::size_t i = 0; i < 4; ++i) {
        std::memcpy(&out[1 + 2 * i], &pairs[2 * pair[i]], 2);
        sum += pairSums[pair[i]];
    }
    out[9] = static_cast<char>('0' + 45 - sum);
}

} // namespace veltrum
