// A true computation of one of the kinds the maker lays out: a column addition or
// subtraction, a long multiplication or a long division, with every number known.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum::maker {

enum class Kind { Addition, Subtraction, Multiplication, Division };

// The largest number a computation holds: 18 decimal digits fit 64 bits with room for a sum.
inline constexpr int maxDigits = 18;

struct Computation {
    Kind kind = Kind::Addition;
    // Addition: the addends, top to bottom. Subtraction: minuend, subtrahend. Multiplication:
    // multiplicand, multiplier. Division: divisor, quotient, remainder (below the divisor).
    std::vector<std::uint64_t> operands;

    // The sum, the difference, the product, or the dividend.
    std::uint64_t result() const;
    // "123 × 45", "12128316 ÷ 124" (code page 932 signs), for listings and titles.
    std::string text() const;
};

// How big a drawn computation is, in digits. Unused fields are ignored for the kind.
struct Sizes {
    int addends = 2;       // column addition: 2 .. 6
    int operandDigits = 3; // digits of each addend, of the minuend and of the subtrahend
    int multiplicandDigits = 3;
    int multiplierDigits = 2;
    int divisorDigits = 3;
    int quotientDigits = 5;
    bool remainder = false; // the division leaves a remainder (else it is exact)
    // A digit drawn more often than the others (one digit in four instead of one in ten), for
    // a theme that shows only that digit: the more of it a layout holds, the likelier a puzzle
    // that shows nothing else has one solution.
    std::optional<int> favouredDigit;
};

// Why sizes cannot make a computation, or nullopt when they can. Japanese, code page 932.
std::optional<std::string> checkSizes(Kind kind, const Sizes& sizes);

// Draws a computation of the given sizes uniformly among numbers without a leading zero. A
// multiplier gets no digit 0 (its partial product would be a row of zeros). Pre: checkSizes
// passed.
Computation drawComputation(Kind kind, const Sizes& sizes, std::mt19937_64& random);

// Reads "123 × 45", "123*45", "12128316 ÷ 124", "12128316/124", "123 + 456 + 789", "500 - 123"
// (ASCII or full-width signs and digits, blanks ignored; code page 932). A division that does
// not come out exact keeps its remainder. Gives the message of the fault instead when the
// text is no such computation (Japanese, code page 932).
struct ReadComputation {
    std::optional<Computation> computation;
    std::string error;
};
ReadComputation readComputation(std::string_view text);

} // namespace veltrum::maker
