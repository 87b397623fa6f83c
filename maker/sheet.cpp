/*
 * Lays a computation out once, in the constructor, as numbers, signs and rules at fixed columns,
 * and afterwards turns that layout into text for a choice of shown digits. The lay functions go
 * down the page from the top and append to shared state: a list of lines for signs and rules, and
 * two parallel lists holding the value and the place of each digit. A cell's number is its index
 * in those two lists, so the order of the calls fixes the numbering. Rendering changes nothing, so
 * one sheet can be rendered repeatedly with different digits hidden.
 */
#include "sheet.h"

#include "maker/makertext.h"

#include <algorithm>

namespace veltrum::maker {

namespace {

// The loop runs before it tests, so 0 gives the single digit 0 and not an empty list; zero
// remainders and zero partial products therefore still get a cell.
std::vector<int> digitsOf(std::uint64_t value) {
    std::vector<int> digits;
    do {
        digits.push_back(static_cast<int>(value % 10));
        value /= 10;
    } while (value > 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

int width(std::uint64_t value) {
    return static_cast<int>(digitsOf(value).size());
}

} // namespace

Sheet::Sheet(const Computation& computation) : m_computation(computation) {
    switch (computation.kind) {
    case Kind::Addition:
        layAddition();
        break;
    case Kind::Subtraction:
        laySubtraction();
        break;
    case Kind::Multiplication:
        layMultiplication();
        break;
    case Kind::Division:
        layDivision();
        break;
    }
}

void Sheet::newLine() {
    m_lines.emplace_back();
}

// The digits go on the line opened last, so newLine must come first. A number ending at column 5
// with three digits starts at 5 - 3 + 1 = 3; the caller has to leave enough columns that this
// start is not negative.
void Sheet::addNumber(std::uint64_t value, int lastColumn) {
    const std::vector<int> digits = digitsOf(value);
    const int first = lastColumn - static_cast<int>(digits.size()) + 1;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        m_digits.push_back(digits[i]);
        m_places.push_back({static_cast<int>(m_lines.size()) - 1, first + static_cast<int>(i)});
    }
}

void Sheet::addMark(int column, std::string_view mark) {
    m_lines.back().marks.emplace_back(column, std::string(mark));
}

// The rule opens a line of its own, so the number after it needs another newLine. The column `to`
// is exclusive.
void Sheet::addRule(int from, int to) {
    newLine();
    m_lines.back().rule = true;
    m_lines.back().ruleFrom = from;
    m_lines.back().ruleTo = to;
}

// The addends right-aligned, the last led by ＋ in the first column; a rule; the sum.
void Sheet::layAddition() {
    const auto& addends = m_computation.operands;
    int digits = width(m_computation.result());
    for (std::uint64_t addend : addends) {
        // The extra column leaves room for the sign: 95 + 17 = 112 needs max(3, 2 + 1) = 3
        // columns, with the sign in column 0 and 17 in columns 1 and 2.
        digits = std::max(digits, width(addend) + 1);
    }
    const int last = digits - 1;
    for (std::size_t i = 0; i < addends.size(); ++i) {
        newLine();
        if (i + 1 == addends.size()) {
            addMark(0, text::plusWide);
        }
        addNumber(addends[i], last);
    }
    addRule(0, digits);
    newLine();
    addNumber(m_computation.result(), last);
}

// Only the second operand needs a spare column for its sign: 123 - 45 fits in 3 columns, while 123
// - 101 takes 4 and moves 123 one column to the right.
void Sheet::laySubtraction() {
    const auto& operands = m_computation.operands;
    const int digits = std::max(width(operands[0]), width(operands[1]) + 1);
    const int last = digits - 1;
    newLine();
    addNumber(operands[0], last);
    newLine();
    addMark(0, text::minusWide);
    addNumber(operands[1], last);
    addRule(0, digits);
    newLine();
    addNumber(m_computation.result(), last);
}

// Multiplicand; × multiplier; a rule; a partial product per multiplier digit from the units
// up, each ending under its digit, and a rule (none for a one-digit multiplier); the product.
void Sheet::layMultiplication() {
    const std::uint64_t multiplicand = m_computation.operands[0];
    const std::uint64_t multiplier = m_computation.operands[1];
    const std::vector<int> multiplierDigits = digitsOf(multiplier);
    const int digits =
        std::max({width(multiplicand), width(multiplier) + 1, width(m_computation.result())});
    const int last = digits - 1;
    newLine();
    addNumber(multiplicand, last);
    newLine();
    // The sign stands directly left of the multiplier, not in column 0. For 123 × 45 = 5535 there
    // are 4 columns, so the sign is in column 1 and 45 in columns 2 and 3.
    addMark(last - width(multiplier), text::timesSign);
    addNumber(multiplier, last);
    addRule(0, digits);
    if (multiplierDigits.size() > 1) {
        for (std::size_t place = 0; place < multiplierDigits.size(); ++place) {
            // The digits are stored from the highest down, so the index is reversed to begin at
            // the units. A 0 in the multiplier still gets its line, with the single digit 0.
            const auto digit =
                static_cast<std::uint64_t>(multiplierDigits[multiplierDigits.size() - 1 - place]);
            newLine();
            // Each place moves the end one column left: in 123 × 45 the product 615 ends in column
            // 3 and 492 in column 2.
            addNumber(multiplicand * digit, last - static_cast<int>(place));
        }
        addRule(0, digits);
    }
    newLine();
    addNumber(m_computation.result(), last);
}

// The quotient over the dividend's last digits; a rule; divisor ） dividend; for each quotient
// digit that is not 0 the product of the divisor and that digit under it, a rule, and what is
// left with the dividend's next digits brought down, ending under the next product or, at the
// end, under the dividend's last digit (the remainder).
void Sheet::layDivision() {
    const std::uint64_t divisor = m_computation.operands[0];
    const std::uint64_t quotient = m_computation.operands[1];
    const std::vector<int> dividend = digitsOf(m_computation.result());
    const std::vector<int> quotientDigits = digitsOf(quotient);
    const int divisorWidth = width(divisor);
    const int n = static_cast<int>(dividend.size());
    const int q = static_cast<int>(quotientDigits.size());
    const int dividendStart = divisorWidth + 1;
    const auto columnOfDividend = [&](int index) { return dividendStart + index; };

    newLine();
    // Both numbers end in the same column, so quotient digit i stands over dividend digit n - q +
    // i, the index the loop below works with.
    addNumber(quotient, columnOfDividend(n - 1));
    addRule(dividendStart, dividendStart + n);
    newLine();
    addNumber(divisor, divisorWidth - 1);
    addMark(divisorWidth, text::closeBracket);
    addNumber(m_computation.result(), columnOfDividend(n - 1));

    // Takes in the leading dividend digits that the first quotient digit divides. For 408 ÷ 12 =
    // 34, n is 3 and q is 2, so current starts as 40; 36 is taken off, 4 is left, the 8 brought
    // down makes 48, and 48 taken off leaves 0.
    std::uint64_t current = 0;
    for (int index = 0; index <= n - q; ++index) {
        current =
            current * 10 + static_cast<std::uint64_t>(dividend[static_cast<std::size_t>(index)]);
    }
    bool first = true;
    for (int i = 0; i < q; ++i) {
        const int index = n - q + i;
        if (i > 0) {
            current = current * 10 +
                      static_cast<std::uint64_t>(dividend[static_cast<std::size_t>(index)]);
        }
        const auto digit = static_cast<std::uint64_t>(quotientDigits[static_cast<std::size_t>(i)]);
        if (digit == 0) {
            // The digit just brought down stays in current, so the next line written holds it too:
            // in 1224 ÷ 12 = 102 the 2 waits for the 4 and 24 is written.
            continue;
        }
        // The first product stands straight under the dividend, which already shows the number it
        // is taken from.
        if (!first) {
            newLine();
            addNumber(current, columnOfDividend(index));
        }
        first = false;
        const std::uint64_t product = divisor * digit;
        newLine();
        addNumber(product, columnOfDividend(index));
        addRule(columnOfDividend(index) - width(product) + 1, columnOfDividend(index) + 1);
        // The values are unsigned, so this relies on the product never exceeding current, as holds
        // when the quotient fits the dividend.
        current -= product;
    }
    newLine();
    addNumber(current, columnOfDividend(n - 1));
}

std::vector<std::string> Sheet::render(const std::vector<bool>& shown) const {
    std::vector<std::vector<std::string>> places(m_lines.size());
    const auto put = [&](int line, int column, std::string_view character) {
        auto& row = places[static_cast<std::size_t>(line)];
        if (row.size() <= static_cast<std::size_t>(column)) {
            // A row grows only as far as the last column something is put in, with blanks filling
            // the gap, which is why lines have no trailing blanks.
            row.resize(static_cast<std::size_t>(column) + 1, std::string(text::wideSpace));
        }
        row[static_cast<std::size_t>(column)] = character;
    };
    for (std::size_t l = 0; l < m_lines.size(); ++l) {
        const Line& line = m_lines[l];
        for (const auto& [column, mark] : line.marks) {
            put(static_cast<int>(l), column, mark);
        }
        if (line.rule) {
            for (int column = line.ruleFrom; column < line.ruleTo; ++column) {
                put(static_cast<int>(l), column, text::ruleChar);
            }
        }
    }
    // Reads one flag per cell, so `shown` must be at least as long as the list of digits.
    for (std::size_t cell = 0; cell < m_digits.size(); ++cell) {
        const Place& at = m_places[cell];
        put(at.line, at.column,
            shown[cell] ? text::wideDigits[static_cast<std::size_t>(m_digits[cell])]
                        : text::hiddenCell);
    }
    std::vector<std::string> lines;
    for (const auto& row : places) {
        std::string line;
        for (const std::string& place : row) {
            line += place;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace veltrum::maker
