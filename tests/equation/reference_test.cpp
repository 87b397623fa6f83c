// The engine against the plain reference, on generated puzzles: every operator, several
// equations, hidden digits, fixed digits, both rules of leading zeros, bases 2, 8, 10 and 16,
// and the layouts (long multiplication, long division, column sums). Solutions must agree one
// by one and in order.
#include "equation/engine.h"
#include "equation/puzzlemodel.h"
#include "tests/support/equationreference.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace veltrum::equation {
namespace {

// Writes numbers as words: a digit becomes its symbol, a hidden digit or itself, at random,
// keeping the puzzle small enough for the reference to try every assignment.
class WordWriter {
public:
    WordWriter(std::mt19937& random, int base, int maxSymbols, int maxHidden)
        : m_random(random), m_base(base), m_maxSymbols(maxSymbols), m_maxHidden(maxHidden) {}

    // Nothing when the digits cannot be written within the budget.
    std::optional<std::string> word(std::uint64_t value) {
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>(value % m_base));
            value /= m_base;
        } while (value > 0);
        std::string text;
        for (const char d : digits) {
            const int digit = d;
            const int roll = static_cast<int>(m_random() % 8);
            const auto known = m_symbolOf.find(digit);
            if (roll < 5 && (known != m_symbolOf.end() || symbolsUsed() < m_maxSymbols)) {
                text += symbolFor(digit);
            } else if (roll == 5 && m_hidden < m_maxHidden) {
                ++m_hidden;
                text += '?';
            } else if (digit < 10) {
                text += static_cast<char>('0' + digit);
            } else if (known != m_symbolOf.end() || symbolsUsed() < m_maxSymbols) {
                text += symbolFor(digit);
            } else if (m_hidden < m_maxHidden) {
                ++m_hidden;
                text += '?';
            } else {
                return std::nullopt;
            }
        }
        return text;
    }

private:
    int symbolsUsed() const { return static_cast<int>(m_symbolOf.size()); }
    char symbolFor(int digit) {
        auto [slot, isNew] = m_symbolOf.try_emplace(digit, 0);
        if (isNew) {
            slot->second = m_letters[m_symbolOf.size() - 1];
        }
        return slot->second;
    }

    std::mt19937& m_random;
    int m_base;
    int m_maxSymbols;
    int m_maxHidden;
    int m_hidden = 0;
    std::map<int, char> m_symbolOf;
    const std::string m_letters = "QWERTYUIOPASDFGH";
};

struct Generated {
    std::vector<std::string> lines;
    Rules rules;
};

std::uint64_t randomNumber(std::mt19937& random, int base, int maxDigits) {
    std::uint64_t limit = 1;
    for (int i = 0; i < maxDigits; ++i) {
        limit *= static_cast<std::uint64_t>(base);
    }
    return random() % limit;
}

// One to three equations, each true for the hidden choice of digits.
std::optional<Generated> generateEquations(std::mt19937& random, int base, bool leadingZero) {
    const int digits = base == 2 ? 3 : 2;
    WordWriter writer(random, base, base == 2 ? 2 : base == 16 ? 3 : 4, base == 2 ? 3 : 1);
    Generated generated{{}, {base, leadingZero}};
    const int equations = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < equations; ++e) {
        const std::uint64_t a = randomNumber(random, base, digits);
        const std::uint64_t b = randomNumber(random, base, digits);
        const std::uint64_t c = 1 + randomNumber(random, base, 1) % (base - 1);
        std::vector<std::optional<std::string>> w;
        std::string shape;
        switch (random() % 6) {
        case 0: // a + b = s
            w = {writer.word(a), writer.word(b), writer.word(a + b)};
            shape = "# + # = #";
            break;
        case 1: // s - b = a
            w = {writer.word(a + b), writer.word(b), writer.word(a)};
            shape = "# - # = #";
            break;
        case 2: // a * c = p
            w = {writer.word(a), writer.word(c), writer.word(a * c)};
            shape = "# * # = #";
            break;
        case 3: // p / c = a
            w = {writer.word(a * c), writer.word(c), writer.word(a)};
            shape = "# / # = #";
            break;
        case 4: // (a + b) * c = r
            w = {writer.word(a), writer.word(b), writer.word(c), writer.word((a + b) * c)};
            shape = "(# + #) * # = #";
            break;
        default: // r = a - b / c, a division inside an expression
            w = {writer.word(a + b), writer.word(b * c), writer.word(c), writer.word(a)};
            shape = "# - # / # = #";
            break;
        }
        std::string line;
        std::size_t next = 0;
        for (const char ch : shape) {
            if (ch != '#') {
                line += ch;
                continue;
            }
            if (!w[next]) {
                return std::nullopt;
            }
            line += *w[next++];
        }
        // Now and then a wrong digit, so that puzzles without solutions come up too.
        if (random() % 5 == 0) {
            const auto at = line.find_last_of("0123456789");
            if (at != std::string::npos) {
                line[at] = line[at] == '1' ? '0' : '1';
            }
        }
        generated.lines.push_back(line);
    }
    return generated;
}

// A multiplicand of two or three digits times a multiplier of one or two, as its layout.
std::optional<Generated> generateLayout(std::mt19937& random, int base, bool leadingZero) {
    WordWriter writer(random, base, 3, 2);
    const std::uint64_t a = randomNumber(random, base, 2 + static_cast<int>(random() % 2));
    const bool twoDigits = random() % 3 != 0;
    const std::uint64_t low = 1 + random() % (base - 1);
    const std::uint64_t high = 1 + random() % (base - 1);
    const std::uint64_t b = twoDigits ? high * base + low : low;
    std::vector<std::optional<std::string>> rows = {writer.word(a), writer.word(b)};
    if (twoDigits) {
        rows.push_back(writer.word(a * low));
        rows.push_back(writer.word(a * high));
    }
    rows.push_back(writer.word(a * b));
    for (const auto& row : rows) {
        if (!row) {
            return std::nullopt;
        }
    }
    Generated generated{{}, {base, leadingZero}};
    generated.lines = {"  " + *rows[0], "* " + *rows[1], "-----"};
    if (twoDigits) {
        generated.lines.push_back(" " + *rows[2]);
        generated.lines.push_back(*rows[3] + " ");
        generated.lines.push_back("-----");
    }
    generated.lines.push_back(*rows.back());
    return generated;
}

std::string describe(const Generated& generated) {
    std::string text = "base " + std::to_string(generated.rules.base) +
                       (generated.rules.allowLeadingZero ? ", leading zeros allowed:" : ":");
    for (const auto& line : generated.lines) {
        text += "\n  " + line;
    }
    return text;
}

// The engine's solutions in order, the first `limit` of them (0: all).
std::vector<Assignment> listed(const Puzzle& puzzle, std::int64_t limit = 0) {
    std::vector<Assignment> found;
    SearchOptions options;
    options.limit = limit;
    forEachSolution(
        puzzle,
        [&](const FoundSolution& solution) {
            found.emplace_back(solution.digits.begin(), solution.digits.end());
            return true;
        },
        options);
    return found;
}

void expectAgreement(const Generated& generated) {
    const ParseResult parsed = parsePuzzle(generated.lines, generated.rules);
    ASSERT_FALSE(parsed.error) << describe(generated) << "\n" << parsed.error->message;
    const Puzzle& puzzle = *parsed.puzzle;
    const std::vector<Assignment> expected = veltrum::testing::referenceSolutions(puzzle);
    EXPECT_EQ(listed(puzzle), expected) << describe(generated);
    EXPECT_EQ(countSolutions(puzzle, 0).count, static_cast<std::int64_t>(expected.size()))
        << describe(generated);
}

TEST(EquationReference, GeneratedEquationsAgreeInOrder) {
    std::mt19937 random(20261216);
    for (const int base : {2, 8, 10, 16}) {
        for (const bool leadingZero : {false, true}) {
            int made = 0;
            while (made < 12) {
                const auto generated = generateEquations(random, base, leadingZero);
                if (generated) {
                    expectAgreement(*generated);
                    ++made;
                }
            }
        }
    }
}

TEST(EquationReference, GeneratedLayoutsAgreeInOrder) {
    std::mt19937 random(1216);
    for (const int base : {8, 10, 16}) {
        for (const bool leadingZero : {false, true}) {
            int made = 0;
            while (made < 3) {
                const auto generated = generateLayout(random, base, leadingZero);
                if (generated) {
                    expectAgreement(*generated);
                    ++made;
                }
            }
        }
    }
}

// A long multiplication of up to four digits by up to three, its digits shown, hidden or
// written as symbols, now and then with a wrong digit (no solution) or, where the rules allow,
// a leading zero: the layout's own search against the ordinary search of its equations.
Generated generateMultiplication(std::mt19937& random, int base, bool leadingZero) {
    const auto digits = [&](std::uint64_t value, std::size_t length) {
        std::vector<int> out;
        for (; value > 0 || out.empty(); value /= static_cast<std::uint64_t>(base)) {
            out.push_back(static_cast<int>(value % static_cast<std::uint64_t>(base)));
        }
        out.resize(std::max(out.size(), length), 0);
        return out; // from the units
    };
    const int hidden = 2 + static_cast<int>(random() % 5); // in eighths
    std::map<int, char> symbolOf;
    const auto write = [&](const std::vector<int>& of) {
        std::string text;
        for (auto d = of.rbegin(); d != of.rend(); ++d) {
            const auto roll = static_cast<int>(random() % 8);
            const auto known = symbolOf.find(*d);
            if (roll < hidden) {
                text += '?';
            } else if (known != symbolOf.end()) {
                text += known->second;
            } else if (roll == 7 && symbolOf.size() < 4) {
                text += symbolOf.emplace(*d, "WXYZ"[symbolOf.size()]).first->second;
            } else {
                text += "0123456789ABCDEF"[*d];
            }
        }
        return text;
    };
    const std::uint64_t a = 1 + randomNumber(random, base, 2 + static_cast<int>(random() % 3));
    const std::size_t multiplierLength = 1 + random() % 3;
    std::vector<int> b =
        digits(randomNumber(random, base, static_cast<int>(multiplierLength)), multiplierLength);
    if (!leadingZero) {
        b.back() = b.back() == 0 ? 1 : b.back();
        for (int& d : b) { // a partial product of 0 could only be written with leading zeros
            d = d == 0 ? 1 : d;
        }
    }
    std::uint64_t multiplier = 0;
    for (auto d = b.rbegin(); d != b.rend(); ++d) {
        multiplier = multiplier * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(*d);
    }
    // Now and then a leading zero written out, where the rules allow it.
    const auto padded = [&](std::uint64_t value) {
        return digits(value, digits(value, 0).size() + (leadingZero ? random() % 2 : 0));
    };
    std::vector<std::string> rows = {write(padded(a)), write(b)};
    if (b.size() > 1) {
        for (const int d : b) {
            rows.push_back(write(padded(a * static_cast<std::uint64_t>(d))));
        }
    }
    rows.push_back(write(digits(a * multiplier, 0)));
    if (random() % 6 == 0) {
        std::string& row = rows[random() % rows.size()];
        const auto at = row.find_first_of("0123456789");
        if (at != std::string::npos) {
            row[at] = row[at] == '1' ? '2' : '1';
        }
    }
    constexpr std::size_t width = 16;
    const auto right = [&](const std::string& text, std::size_t shift = 0) {
        return std::string(width - text.size() - shift, ' ') + text + std::string(shift, ' ');
    };
    Generated generated{{right(rows[0]), "*" + right(rows[1]).substr(1), std::string(width, '-')},
                        {base, leadingZero}};
    if (b.size() > 1) {
        for (std::size_t place = 0; place < b.size(); ++place) {
            generated.lines.push_back(right(rows[2 + place], place));
        }
        generated.lines.push_back(std::string(width, '-'));
    }
    generated.lines.push_back(right(rows.back()));
    return generated;
}

// The solutions of a layout's equations (the first `limit`, 0: all), searched column by column
// as any equations are rather than by the layout's own search.
std::vector<Assignment> byTheEquations(const Puzzle& puzzle, std::int64_t limit = 0) {
    auto body = std::make_shared<detail::CompiledPuzzle>(puzzle.body());
    body->form = PuzzleForm::Equations;
    return listed(Puzzle(std::move(body)), limit);
}

TEST(EquationReference, GeneratedMultiplicationsAgreeWithTheirEquations) {
    // Enough to split the listing into blocks more than once, where hundreds of thousands of
    // solutions would take the ordinary search long.
    constexpr std::int64_t first = 3000;
    std::mt19937 random(1219);
    int solved = 0;
    int unsolved = 0;
    for (const int base : {8, 10, 16}) {
        for (const bool leadingZero : {false, true}) {
            for (int made = 0; made < 30; ++made) {
                const Generated generated = generateMultiplication(random, base, leadingZero);
                const ParseResult parsed = parsePuzzle(generated.lines, generated.rules);
                ASSERT_TRUE(parsed.puzzle) << describe(generated) << "\n" << parsed.error->message;
                ASSERT_EQ(parsed.puzzle->form(), PuzzleForm::LongMultiplication);
                const std::vector<Assignment> expected = byTheEquations(*parsed.puzzle, first);
                EXPECT_EQ(listed(*parsed.puzzle, first), expected) << describe(generated);
                EXPECT_EQ(countSolutions(*parsed.puzzle, first).count,
                          static_cast<std::int64_t>(expected.size()))
                    << describe(generated);
                (expected.empty() ? unsolved : solved) += 1;
            }
        }
    }
    // The mix: puzzles with solutions and without both came up.
    EXPECT_GT(solved, 60);
    EXPECT_GT(unsolved, 10);
}

// Symbols whose digits cancel out are left to the end of the search, which then finds the
// solutions in order where nothing else is open: beside symbols that are checked, before them,
// after them and in between, with hidden digits, in another base, and in products by fixed
// numbers.
TEST(EquationReference, SymbolsThatCancelOutAgreeInOrder) {
    const std::vector<Generated> cases = {
        {{"AB + C = C + AB", "D + E = FG"}, {8, false}},
        {{"A + B = C", "DE - ED = ED - DE"}, {10, true}},
        {{"A + BC = BC + D", "E - F = C"}, {8, false}},
        {{"AB + ? = ? + AB", "C * ? = D"}, {8, true}},
        {{"ABC + DE = DE + ABC"}, {8, false}},
        // Times a number of fixed digits: still a sum of words, or nothing at all with 0.
        {{"AB * 0 + C = C", "D * 3 = E1"}, {8, true}},
        {{"2 * (AB - C) = DE", "10 * F = F0"}, {10, false}},
    };
    for (const Generated& generated : cases) {
        expectAgreement(generated);
    }
}

// Equations that hold whatever the digits (every assignment of distinct digits solves them),
// beside near misses that only look alike; and linear equations whose last digit the search
// works out instead of trying: by a sum of single symbols, by a place value that must divide,
// with hidden digits and with the rules of leading zeros.
TEST(EquationReference, IdentitiesAndWorkedOutLastDigitsAgreeInOrder) {
    const std::vector<Generated> cases = {
        {{"AB * C = C * AB"}, {8, false}},
        {{"A * (B + C) = A * B + C * A"}, {8, true}},
        {{"(A + B) * (C - D) = A * C - A * D + B * C - B * D"}, {6, true}},
        {{"A * B * 2 = B * A + A * B", "C + D = E"}, {8, false}},
        {{"AB * AB = AB * BA"}, {8, true}},
        {{"AB * CD = DC * BA"}, {8, false}},
        {{"A * B + 1 = B * A"}, {8, true}},
        {{"(A + 3) * B = B * A + 3 * B", "?C = C?"}, {8, false}},
        {{"A + B + C + D + E + F = 15"}, {6, true}},
        {{"A + B + C + D + E + F = 15"}, {6, false}},
        {{"A + B + C + D + E = 12"}, {8, true}},
        {{"AB + CD = 3 * E"}, {8, false}},
        {{"AB - CD = E - 20"}, {10, true}},
        {{"A + ? + B = 12", "C * D = 1?"}, {8, false}},
        {{"A - B = C", "2 * D + E = F"}, {8, true}},
    };
    for (const Generated& generated : cases) {
        expectAgreement(generated);
    }
}

// A long division as printed, half or full width: the quotient over the dividend's end, each
// product under its quotient digit, each rest under the next product's end.
std::optional<Generated> generateDivision(std::mt19937& random, int base, bool wide) {
    const auto ubase = static_cast<std::uint64_t>(base);
    const int divisorDigits = 1 + static_cast<int>(random() % 2);
    const int quotientDigits = 2 + static_cast<int>(random() % 2);
    std::uint64_t divisor = 1 + random() % (ubase - 1);
    for (int i = 1; i < divisorDigits; ++i) {
        divisor = divisor * ubase + random() % ubase;
    }
    if (divisor == 1) {
        return std::nullopt;
    }
    std::uint64_t quotient = 1 + random() % (ubase - 1);
    for (int i = 1; i < quotientDigits; ++i) { // a 0 inside or at the end, now and then
        quotient = quotient * ubase + (random() % 3 == 0 ? 0 : random() % ubase);
    }
    const std::uint64_t remainder = random() % 3 == 0 ? 0 : random() % divisor;
    const std::uint64_t dividend = divisor * quotient + remainder;
    const auto digitsOf = [&](std::uint64_t value) {
        int digits = 1;
        for (; value >= ubase; value /= ubase) {
            ++digits;
        }
        return digits;
    };
    const auto power = [&](int exponent) {
        std::uint64_t value = 1;
        for (int i = 0; i < exponent; ++i) {
            value *= ubase;
        }
        return value;
    };
    WordWriter writer(random, base, 4, 40);
    struct Row {
        std::optional<std::string> text;
        int right = 0; // digit columns from the dividend's end
        int rule = 0;  // a rule this wide instead of a number
    };
    std::vector<Row> rows = {{writer.word(quotient), 0, 0}};
    if (random() % 2 == 0) {
        rows.push_back({std::string(), 0, digitsOf(dividend)});
    }
    const auto divisorText = writer.word(divisor);
    const auto dividendText = writer.word(dividend);
    if (!divisorText || !dividendText) {
        return std::nullopt;
    }
    rows.push_back({*divisorText + ")" + *dividendText, 0, 0});
    std::vector<int> positions;
    for (int j = quotientDigits - 1; j >= 0; --j) {
        if (quotient / power(j) % ubase != 0) {
            positions.push_back(j);
        }
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int j = positions[i];
        const int next = i + 1 < positions.size() ? positions[i + 1] : 0;
        const std::uint64_t product = divisor * (quotient / power(j) % ubase);
        const std::uint64_t done = quotient / power(j) * power(j);
        rows.push_back({writer.word(product), j, 0});
        rows.push_back({std::string(), j, digitsOf(product)});
        rows.push_back(
            {writer.word(dividend / power(next) - divisor * done / power(next)), next, 0});
    }
    const int width = digitsOf(divisor) + 1 + digitsOf(dividend);
    Generated generated{{}, {base, false}};
    for (const Row& row : rows) {
        if (!row.text) {
            return std::nullopt;
        }
        const std::string body =
            row.rule > 0 ? std::string(static_cast<std::size_t>(row.rule), '-') : *row.text;
        std::string line =
            std::string(static_cast<std::size_t>(width - row.right) - body.size(), ' ') + body;
        if (wide) { // every character full width: two columns each, as typed in a word processor
            std::string utf8;
            for (const char c : line) {
                if (c == ' ') {
                    utf8 += "\u3000";
                } else if (c == '-') {
                    utf8 += "─";
                } else if (c == ')') {
                    utf8 += "）";
                } else if (c == '?') {
                    utf8 += "□";
                } else {
                    const auto code =
                        static_cast<unsigned>(0xFF00 + static_cast<unsigned char>(c) - 0x20);
                    utf8 += static_cast<char>(0xE0 | (code >> 12));
                    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    utf8 += static_cast<char>(0x80 | (code & 0x3F));
                }
            }
            line = veltrum::testing::sjis(utf8);
        }
        generated.lines.push_back(line);
    }
    return generated;
}

TEST(EquationReference, GeneratedDivisionsAgreeInOrder) {
    std::mt19937 random(2026);
    int withZero = 0;
    int withRemainder = 0;
    for (const int base : {8, 10}) {
        for (const bool wide : {false, true}) {
            int made = 0;
            while (made < 12) {
                const auto generated = generateDivision(random, base, wide);
                if (!generated) {
                    continue;
                }
                ++made;
                expectAgreement(*generated);
                const ParseResult parsed = parsePuzzle(generated->lines, generated->rules);
                ASSERT_TRUE(parsed.puzzle);
                ASSERT_EQ(parsed.puzzle->form(), PuzzleForm::LongDivision);
                const auto& rows = parsed.puzzle->body().division;
                const auto quotientLength = parsed.puzzle->body()
                                                .words[static_cast<std::size_t>(rows.quotient)]
                                                .cells.size();
                withZero += rows.steps.size() < quotientLength ? 1 : 0;
                const auto& last =
                    parsed.puzzle->body().words[static_cast<std::size_t>(rows.steps.back().rest)];
                withRemainder += last.cells.size() > 1 || !detail::isFixed(last.cells[0]) ||
                                         detail::fixedDigit(last.cells[0]) != 0
                                     ? 1
                                     : 0;
                EXPECT_EQ(byTheEquations(*parsed.puzzle),
                          veltrum::testing::referenceSolutions(*parsed.puzzle))
                    << describe(*generated);
            }
        }
    }
    // The generator's mix: quotients with a 0 and divisions with a remainder both came up.
    EXPECT_GT(withZero, 4);
    EXPECT_GT(withRemainder, 4);
}

// Two or three numbers, some led by + and some by −, over their sum: the same solutions in
// the same order as the one equation of the same numbers, and as the reference.
TEST(EquationReference, GeneratedColumnSumsAgreeWithTheirEquation) {
    std::mt19937 random(20);
    for (const int base : {8, 10}) {
        int made = 0;
        while (made < 12) {
            WordWriter writer(random, base, 4, 2);
            const int terms = 2 + static_cast<int>(random() % 2);
            std::vector<std::uint64_t> values;
            std::vector<char> signs = {' '};
            std::int64_t total = 0;
            for (int t = 0; t < terms; ++t) {
                values.push_back(randomNumber(random, base, 1 + static_cast<int>(random() % 3)));
                if (t > 0) {
                    signs.push_back(random() % 3 == 0 ? '-' : '+');
                }
                total += signs.back() == '-' ? -static_cast<std::int64_t>(values.back())
                                             : static_cast<std::int64_t>(values.back());
            }
            if (total < 0) {
                continue;
            }
            std::vector<std::optional<std::string>> words;
            for (const std::uint64_t value : values) {
                words.push_back(writer.word(value));
            }
            words.push_back(writer.word(static_cast<std::uint64_t>(total)));
            if (std::any_of(words.begin(), words.end(), [](const auto& w) { return !w; })) {
                continue;
            }
            Generated layout{{}, {base, false}};
            std::string equation;
            for (int t = 0; t < terms; ++t) {
                const std::string& word = *words[static_cast<std::size_t>(t)];
                const char sign = signs[static_cast<std::size_t>(t)];
                layout.lines.push_back(std::string(1, sign) + std::string(6 - word.size(), ' ') +
                                       word);
                equation += t == 0 ? word : std::string(" ") + sign + " " + word;
            }
            layout.lines.push_back("-------");
            layout.lines.push_back(std::string(7 - words.back()->size(), ' ') + *words.back());
            equation += " = " + *words.back();
            // Books lead only the last row with its sign: a row without one is added.
            for (int t = 1; t + 1 < terms; ++t) {
                if (layout.lines[static_cast<std::size_t>(t)][0] == '+' && random() % 2 == 0) {
                    layout.lines[static_cast<std::size_t>(t)][0] = ' ';
                }
            }
            const ParseResult parsed = parsePuzzle(layout.lines, layout.rules);
            ASSERT_TRUE(parsed.puzzle) << describe(layout) << "\n" << parsed.error->message;
            ASSERT_EQ(parsed.puzzle->form(), PuzzleForm::ColumnSum) << describe(layout);
            ++made;
            expectAgreement(layout);
            const std::vector<std::string> asEquation = {equation};
            EXPECT_EQ(solvePuzzle(layout.lines, layout.rules).solutions,
                      solvePuzzle(asEquation, layout.rules).solutions)
                << describe(layout) << "\n  " << equation;
        }
    }
}

} // namespace
} // namespace veltrum::equation
