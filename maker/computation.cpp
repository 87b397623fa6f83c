/*
 * Draws, reads and writes out column additions, subtractions, long multiplications and long
 * divisions with every number known. Both ways in, a random draw by sizes and a parse of typed
 * text, end in the same operand order for a kind, and result() and text() rely on that order
 * without checking it. The draw needs sizes that checkSizes has accepted; typed text has its own
 * limits, applied while it is split into tokens and then matched as numbers joined by one repeated
 * sign. Both sets of limits keep results within 18 digits, so the unsigned 64-bit arithmetic on
 * them does not overflow.
 */
#include "computation.h"

#include "maker/makertext.h"
#include "text/cp932chars.h"

#include <cctype>
#include <limits>

namespace veltrum::maker {

namespace {

std::uint64_t power10(int exponent) {
    std::uint64_t value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

// Zero counts as one digit, since the loop divides only while two or more digits are left.
int digitCount(std::uint64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// A number of exactly `digits` digits, the first not 0 (nor any, with `noZero`), each digit
// the favoured one a quarter of the time when there is one.
std::uint64_t drawDigits(int digits, bool noZero, std::optional<int> favoured,
                         std::mt19937_64& random) {
    std::uniform_int_distribution<int> quarter(0, 3);
    std::uint64_t value = 0;
    for (int i = 0; i < digits; ++i) {
        // The first digit is at least 1, or the number would come out shorter than asked.
        const int lowest = i == 0 || noZero ? 1 : 0;
        int digit = 0;
        // A favoured 0 is passed over where 0 is not allowed, and the digit is then drawn evenly
        // from 1 to 9. The even draw can hit the favoured digit too: with 0 allowed it comes up
        // 1/4 + 3/4 × 1/10, or 32.5 % of the time.
        if (favoured && *favoured >= lowest && quarter(random) == 0) {
            digit = *favoured;
        } else {
            std::uniform_int_distribution<int> pick(lowest, 9);
            digit = pick(random);
        }
        value = value * 10 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::uint64_t drawNumber(int digits, std::mt19937_64& random, std::optional<int> favoured) {
    if (!favoured) { // uniform over the numbers, as every run without a favoured digit draws
        // For 3 digits the range is 100 to 999, for 1 digit 1 to 9, so a drawn number is never 0.
        // Needs digits of at least 1.
        std::uniform_int_distribution<std::uint64_t> pick(power10(digits - 1), power10(digits) - 1);
        return pick(random);
    }
    return drawDigits(digits, false, favoured, random);
}

} // namespace

std::uint64_t Computation::result() const {
    switch (kind) {
    case Kind::Addition: {
        std::uint64_t sum = 0;
        for (std::uint64_t addend : operands) {
            sum += addend;
        }
        return sum;
    }
    case Kind::Subtraction:
        // Needs a subtrahend no larger than the minuend: the type is unsigned, and a negative
        // difference would wrap to a huge number.
        return operands[0] - operands[1];
    case Kind::Multiplication:
        return operands[0] * operands[1];
    case Kind::Division:
        // The dividend is not stored but rebuilt: divisor 124, quotient 4, remainder 4 give 124 ×
        // 4 + 4 = 500.
        return operands[0] * operands[1] + operands[2];
    }
    return 0;
}

std::string Computation::text() const {
    const auto number = [](std::uint64_t value) { return std::to_string(value); };
    switch (kind) {
    case Kind::Addition: {
        std::string line;
        for (std::size_t i = 0; i < operands.size(); ++i) {
            line += (i > 0 ? " + " : "") + number(operands[i]);
        }
        return line + " = " + number(result());
    }
    case Kind::Subtraction:
        return number(operands[0]) + " - " + number(operands[1]) + " = " + number(result());
    case Kind::Multiplication:
        return number(operands[0]) + " " + std::string(text::timesSign) + " " +
               number(operands[1]) + " = " + number(result());
    case Kind::Division: {
        std::string line = number(result()) + " " + std::string(text::divideSign) + " " +
                           number(operands[0]) + " = " + number(operands[1]);
        if (operands[2] != 0) {
            line += " " + std::string(text::remainderWord) + " " + number(operands[2]);
        }
        return line;
    }
    }
    return {};
}

std::optional<std::string> checkSizes(Kind kind, const Sizes& sizes) {
    const auto inRange = [](int digits, int most) { return digits >= 1 && digits <= most; };
    switch (kind) {
    case Kind::Addition:
        if (sizes.addends < 2 || sizes.addends > 6) {
            return std::string(text::addendsOutOfRange);
        }
        // One digit less than the maximum leaves room for the carry: six addends of 17 digits stay
        // below 6 × 10^17, which has 18 digits. A difference is never longer than its minuend, so
        // subtraction may use all 18.
        return inRange(sizes.operandDigits, maxDigits - 1)
                   ? std::nullopt
                   : std::optional<std::string>(text::digitsOutOfRange);
    case Kind::Subtraction:
        return inRange(sizes.operandDigits, maxDigits)
                   ? std::nullopt
                   : std::optional<std::string>(text::digitsOutOfRange);
    case Kind::Multiplication:
        // Two factors of 9 digits give a product below 10^18. The same bound serves division,
        // where the dividend stays below divisor × (quotient + 1).
        return inRange(sizes.multiplicandDigits, 9) && inRange(sizes.multiplierDigits, 9)
                   ? std::nullopt
                   : std::optional<std::string>(text::digitsOutOfRange);
    case Kind::Division:
        return inRange(sizes.divisorDigits, 9) && inRange(sizes.quotientDigits, 9)
                   ? std::nullopt
                   : std::optional<std::string>(text::digitsOutOfRange);
    }
    return std::nullopt;
}

Computation drawComputation(Kind kind, const Sizes& sizes, std::mt19937_64& random) {
    Computation computation{kind, {}};
    switch (kind) {
    case Kind::Addition:
        for (int i = 0; i < sizes.addends; ++i) {
            computation.operands.push_back(
                drawNumber(sizes.operandDigits, random, sizes.favouredDigit));
        }
        break;
    case Kind::Subtraction: {
        // A difference as long as the minuend would give away the subtraction's top digit
        // less often; any positive difference will do.
        std::uint64_t minuend = drawNumber(sizes.operandDigits, random, sizes.favouredDigit);
        std::uint64_t subtrahend = drawNumber(sizes.operandDigits, random, sizes.favouredDigit);
        // Both numbers are drawn again until the minuend is strictly larger, so the difference is
        // at least 1. With one digit, 36 of the 81 equally likely pairs pass when no digit is
        // favoured.
        while (subtrahend >= minuend) {
            minuend = drawNumber(sizes.operandDigits, random, sizes.favouredDigit);
            subtrahend = drawNumber(sizes.operandDigits, random, sizes.favouredDigit);
        }
        computation.operands = {minuend, subtrahend};
        break;
    }
    case Kind::Multiplication:
        // A braced list is evaluated left to right, so the multiplicand takes its random numbers
        // first and a given generator state yields the same pair. The multiplier is built digit by
        // digit even with no favoured digit, because a draw over a range could not leave out inner
        // zeros.
        computation.operands = {
            drawNumber(sizes.multiplicandDigits, random, sizes.favouredDigit),
            drawDigits(sizes.multiplierDigits, true, sizes.favouredDigit, random)};
        break;
    case Kind::Division: {
        const std::uint64_t divisor = drawNumber(sizes.divisorDigits, random, sizes.favouredDigit);
        const std::uint64_t quotient =
            drawNumber(sizes.quotientDigits, random, sizes.favouredDigit);
        std::uint64_t remainder = 0;
        // A divisor of 1 leaves no remainder but 0, and the range 1 to divisor - 1 would be empty,
        // so the remainder stays 0.
        if (sizes.remainder && divisor > 1) {
            std::uniform_int_distribution<std::uint64_t> pick(1, divisor - 1);
            remainder = pick(random);
        }
        computation.operands = {divisor, quotient, remainder};
        break;
    }
    }
    return computation;
}

namespace {

// The characters of a computation's text, narrowed: digits, signs and nothing else.
struct Token {
    enum Type { Number, Plus, Minus, Times, Divide } type;
    std::uint64_t value = 0;
};

// Returns nullopt with the error set at the first character or number it cannot take. Empty text
// is no error here: it gives an empty list, which readComputation turns down for its length.
std::optional<std::vector<Token>> tokens(std::string_view text, std::string& error) {
    const std::string narrow = narrowDigits(text);
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < narrow.size()) {
        const auto c = static_cast<unsigned char>(narrow[i]);
        const std::string_view rest = std::string_view(narrow).substr(i);
        // A blank ends a number, so "12 34" becomes two number tokens, not 1234, and fails the
        // shape test later.
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c >= '0' && c <= '9') {
            std::uint64_t value = 0;
            int digits = 0;
            while (i < narrow.size() && narrow[i] >= '0' && narrow[i] <= '9') {
                // Checked before the digit is added, so the value stays below 10^18 and cannot
                // overflow. Leading zeros count towards the limit, though they do not change the
                // value.
                if (++digits > maxDigits) {
                    error = text::numberTooLong;
                    return std::nullopt;
                }
                value = value * 10 + static_cast<std::uint64_t>(narrow[i] - '0');
                ++i;
            }
            out.push_back({Token::Number, value});
        } else if (c == '+' || rest.starts_with(text::plusWide)) {
            out.push_back({Token::Plus});
            i += c == '+' ? 1 : 2;
        } else if (c == '-' || rest.starts_with(text::minusWide)) { // － and −: one code
            out.push_back({Token::Minus});
            i += c == '-' ? 1 : 2;
        } else if (c == '*' || c == 'x' || rest.starts_with(text::timesSign) ||
                   rest.starts_with(text::asteriskWide)) {
            out.push_back({Token::Times});
            i += c == '*' || c == 'x' ? 1 : 2;
        } else if (c == '/' || rest.starts_with(text::divideSign) ||
                   rest.starts_with(text::slashWide)) {
            out.push_back({Token::Divide});
            i += c == '/' ? 1 : 2;
        } else {
            error = text::notAComputation;
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

ReadComputation readComputation(std::string_view text) {
    ReadComputation read;
    const auto list = tokens(text, read.error);
    if (!list) {
        return read;
    }
    // number (sign number)+ with one kind of sign.
    const bool shaped = list->size() >= 3 && list->size() % 2 == 1;
    // The length test comes first because the loop compares each sign with the token at index 1.
    // Even places must hold numbers and odd places signs: "12 + 3 - 4" fails at index 3, where the
    // minus differs from the first plus.
    bool alternates = shaped;
    for (std::size_t i = 0; alternates && i < list->size(); ++i) {
        alternates = ((*list)[i].type == Token::Number) == (i % 2 == 0);
        if (i % 2 == 1 && (*list)[i].type != (*list)[1].type) {
            alternates = false;
        }
    }
    if (!alternates) {
        read.error = text::notAComputation;
        return read;
    }
    std::vector<std::uint64_t> numbers;
    for (std::size_t i = 0; i < list->size(); i += 2) {
        numbers.push_back((*list)[i].value);
    }
    const Token::Type sign = (*list)[1].type;
    const std::size_t count = numbers.size();
    Computation computation;
    switch (sign) {
    case Token::Plus: {
        if (count > 6) {
            read.error = text::addendsOutOfRange;
            return read;
        }
        // With at most six numbers below 10^18 the sum stays under 6 × 10^18 and fits 64 bits, so
        // it can be added up first and measured afterwards.
        std::uint64_t sum = 0;
        for (std::uint64_t n : numbers) {
            sum += n;
        }
        if (digitCount(sum) > maxDigits) {
            read.error = text::numberTooLong;
            return read;
        }
        computation = {Kind::Addition, numbers};
        break;
    }
    case Token::Minus:
        // Equal numbers pass, giving a difference of 0, which a drawn subtraction never has.
        if (count != 2 || numbers[1] > numbers[0]) {
            read.error = count != 2 ? text::notAComputation : text::negativeDifference;
            return read;
        }
        computation = {Kind::Subtraction, numbers};
        break;
    case Token::Times:
        if (count != 2 || numbers[0] == 0 || numbers[1] == 0) {
            read.error = text::notAComputation;
            return read;
        }
        // Adding the lengths bounds the product without computing it, so nothing can overflow. The
        // bound is strict: 10^9 × 10^8 is refused for 10 + 9 = 19 digits, although 10^17 has only
        // 18.
        if (digitCount(numbers[0]) + digitCount(numbers[1]) > maxDigits) {
            read.error = text::numberTooLong;
            return read;
        }
        computation = {Kind::Multiplication, numbers};
        break;
    case Token::Divide:
        // A dividend smaller than its divisor is refused, so the quotient is at least 1. A zero
        // divisor gets its own message, even for 0 / 0.
        if (count != 2 || numbers[1] == 0 || numbers[0] < numbers[1]) {
            read.error =
                count == 2 && numbers[1] == 0 ? text::divisionByZero : text::notAComputation;
            return read;
        }
        // Typed order is dividend, divisor; stored order is divisor, quotient, remainder.
        // "500/124" becomes 124, 4, 4.
        computation = {Kind::Division,
                       {numbers[1], numbers[0] / numbers[1], numbers[0] % numbers[1]}};
        break;
    case Token::Number:
        read.error = text::notAComputation;
        return read;
    }
    read.computation = computation;
    return read;
}

} // namespace veltrum::maker
