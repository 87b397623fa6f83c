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

#include <cstdint>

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

} // namespace veltrum
