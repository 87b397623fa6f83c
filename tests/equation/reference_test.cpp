// The engine against the plain reference, on generated puzzles: every operator, several
// equations, hidden digits, fixed digits, both rules of leading zeros, bases 2, 8, 10 and 16,
// and long-multiplication layouts. Solutions must agree one by one and in order.
#include "equation/engine.h"
#include "tests/support/equationreference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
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
    const std::string m_letters = "QWERTYUIOP";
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

void expectAgreement(const Generated& generated) {
    const ParseResult parsed = parsePuzzle(generated.lines, generated.rules);
    ASSERT_FALSE(parsed.error) << describe(generated) << "\n" << parsed.error->message;
    const Puzzle& puzzle = *parsed.puzzle;
    std::vector<Assignment> found;
    forEachSolution(puzzle, [&](const FoundSolution& solution) {
        found.emplace_back(solution.digits.begin(), solution.digits.end());
        return true;
    });
    const std::vector<Assignment> expected = veltrum::testing::referenceSolutions(puzzle);
    EXPECT_EQ(found, expected) << describe(generated);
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

} // namespace
} // namespace veltrum::equation
