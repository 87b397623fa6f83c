#include "generator/pairadditioncount.h"

#include "generator/letterequation.h"
#include "solver/engine.h"
#include "tests/support/randomadditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace veltrum {
namespace {

// An addition of two lower-case words, the sum last, as both counts take it: letters numbered
// in the order they first appear.
struct Addition {
    std::string letters;
    std::vector<std::vector<std::int8_t>> words;
    LetterEquation equation;

    explicit Addition(const std::vector<std::string>& lines) {
        for (std::size_t w = 0; w < lines.size(); ++w) {
            std::vector<std::int8_t> word;
            for (char c : lines[w]) {
                std::size_t l = letters.find(c);
                if (l == std::string::npos) {
                    l = letters.size();
                    letters.push_back(c);
                }
                word.push_back(static_cast<std::int8_t>(l));
            }
            // Weights only for words the equation holds within 64 bits.
            if (lines[w].size() <= static_cast<std::size_t>(maxEquationPlaces)) {
                std::int64_t place = 1;
                for (auto l = word.rbegin(); l != word.rend(); ++l) {
                    equation.weight[static_cast<std::size_t>(*l)] +=
                        w + 1 == lines.size() ? -place : place;
                    place *= 10;
                }
            }
            equation.leading[static_cast<std::size_t>(word.front())] = true;
            words.push_back(std::move(word));
        }
        equation.letterCount = static_cast<int>(letters.size());
    }

    QuickCount countByColumns() const {
        PairAddition addition;
        addition.letters = (std::uint64_t{1} << letters.size()) - 1;
        addition.addend[0] = words[0];
        addition.addend[1] = words[1];
        addition.sum = words[2];
        return countPairUpToTwo(addition);
    }

    // The same with each letter l given the number number[l] instead.
    QuickCount countByColumns(const std::vector<int>& number) const {
        std::vector<std::vector<std::int8_t>> renumbered = words;
        PairAddition addition;
        for (std::vector<std::int8_t>& word : renumbered) {
            for (std::int8_t& l : word) {
                l = static_cast<std::int8_t>(number[static_cast<std::size_t>(l)]);
                addition.letters |= std::uint64_t{1} << l;
            }
        }
        addition.addend[0] = renumbered[0];
        addition.addend[1] = renumbered[1];
        addition.sum = renumbered[2];
        return countPairUpToTwo(addition);
    }

    // The word's digits under a count's solution.
    std::string digits(std::size_t word, const QuickCount& count) const {
        std::string text;
        for (std::int8_t l : words[word]) {
            text.push_back(static_cast<char>('0' + count.digit[static_cast<std::size_t>(l)]));
        }
        return text;
    }
};

// Adds two numbers written in decimal digits.
std::string decimalSum(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        int digit = carry;
        digit += i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        digit += i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        sum.insert(sum.begin(), static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    return sum;
}

TEST(PairAdditionCount, HandCases) {
    struct Case {
        const char* first;
        const char* second;
        const char* sum;
        int solutions;
        const char* solution; // the digits of the words when there is one solution
    };
    const Case cases[] = {
        {"send", "more", "money", 1, "9567 1085 10652"}, // the sum one longer: its lead is 1
        {"to", "go", "out", 1, "21 81 102"},             // o twice, in both addends and the sum
        {"i", "bb", "ill", 1, "1 99 100"},               // unequal lengths, a carry through
        {"a", "bbb", "accc", 1, "1 999 1000"},           // a carry out of every column
        {"a", "b", "c", 2, ""},
        {"a", "a", "b", 2, ""},    // one letter in both addends
        {"ab", "cb", "db", 2, ""}, // b + b ends in b: b is 0
        {"xy", "y", "xz", 2, ""},  // x over x: any digit left will do
        {"qa", "b", "qc", 2, ""},
        {"ab", "ab", "ab", 0, ""}, // only all zeros
        {"a", "b", "a", 0, ""},    // b would be 0, but it leads its word
        {"a", "b", "ca", 0, ""},   // c is 1, and then b would be 10
        {"ab", "ab", "cc", 0, ""}, // 2 * ab = cc only with a = b
        {"abc", "d", "e", 0, ""},  // the sum shorter than an addend
        {"a", "b", "cde", 0, ""},  // the sum two longer
    };
    for (const Case& c : cases) {
        const Addition addition({c.first, c.second, c.sum});
        const QuickCount count = addition.countByColumns();
        const std::string shown = std::string(c.first) + " + " + c.second + " = " + c.sum;
        ASSERT_EQ(count.solutions, c.solutions) << shown;
        if (c.solutions == 1) {
            EXPECT_EQ(addition.digits(0, count) + " " + addition.digits(1, count) + " " +
                          addition.digits(2, count),
                      c.solution)
                << shown;
        }
    }
}

// Random additions, half made from a real sum under a random letter for each digit (so they
// have at least one solution) and half of random letters over a few letters (repeats, most
// with none): the column count gives the linear count's answer, and for one solution the same
// digits. Sums as long as the longer addend, one longer, and now and then too short or long.
TEST(PairAdditionCount, AgreesWithTheLinearCount) {
    testing::RandomAdditions random(20261216);
    int unique = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<std::string> lines;
        if (round % 2 == 0) {
            const std::string letterOf = random.letterOfDigits();
            lines = {random.number(1 + random.below(7)), random.number(1 + random.below(7))};
            lines.push_back(decimalSum(lines[0], lines[1]));
            testing::RandomAdditions::spell(lines, letterOf);
        } else {
            const int alphabet = 3 + random.below(8);
            lines = {random.word(1 + random.below(7), alphabet),
                     random.word(1 + random.below(7), alphabet)};
            const int longest = static_cast<int>(std::max(lines[0].size(), lines[1].size()));
            const int length = round % 20 == 1 ? std::max(1, longest - 1 + 3 * random.below(2))
                                               : longest + random.below(2);
            lines.push_back(random.word(length, alphabet));
        }
        const Addition addition(lines);
        const QuickCount columns = addition.countByColumns();
        const QuickCount linear = countUpToTwo(addition.equation);
        const std::string shown = lines[0] + " + " + lines[1] + " = " + lines[2];
        ASSERT_EQ(columns.solutions, linear.solutions) << shown;
        if (columns.solutions == 1) {
            ++unique;
            for (std::size_t l = 0; l < addition.letters.size(); ++l) {
                EXPECT_EQ(columns.digit[l], linear.digit[l]) << shown;
            }
        }
    }
    EXPECT_GT(unique, 100); // the cases reach the answer the generator keeps
}

// The letters' numbers are names only: spread over 0 .. 63 in the same order (as the generator
// numbers them), the count, the search and the digits in that order stay the same.
TEST(PairAdditionCount, TakesAnyLetterNumbers) {
    testing::RandomAdditions random(7);
    for (int round = 0; round < 400; ++round) {
        const int alphabet = 3 + random.below(8);
        std::vector<std::string> lines = {random.word(1 + random.below(7), alphabet),
                                          random.word(1 + random.below(7), alphabet)};
        const int longest = static_cast<int>(std::max(lines[0].size(), lines[1].size()));
        lines.push_back(random.word(longest + random.below(2), alphabet));
        const Addition addition(lines);
        const int count = static_cast<int>(addition.letters.size());
        std::vector<int> number;
        for (int l = 0; l < count; ++l) {
            // Rising, the last one sometimes 63, the highest number.
            const int room = 63 - (number.empty() ? -1 : number.back()) - (count - l);
            number.push_back(
                (number.empty() ? -1 : number.back()) + 1 +
                (l + 1 == count && round % 2 == 0 ? room : random.below(room / 2 + 1)));
        }
        const QuickCount compact = addition.countByColumns();
        const QuickCount spread = addition.countByColumns(number);
        const std::string shown = lines[0] + " + " + lines[1] + " = " + lines[2];
        ASSERT_EQ(spread.solutions, compact.solutions) << shown;
        EXPECT_EQ(spread.nodes, compact.nodes) << shown;
        EXPECT_EQ(spread.digit, compact.digit) << shown;
    }
}

// Words longer than one equation holds, up to the reader's 31 characters: made from a real sum,
// counted by columns and by the engine alike, and a single solution adds up.
TEST(PairAdditionCount, CountsLongWordsAsTheEngineDoes) {
    testing::RandomAdditions random(31);
    for (int round = 0; round < 40; ++round) {
        const std::string letterOf = random.letterOfDigits();
        std::vector<std::string> numbers;
        for (int a = 0; a < 2; ++a) {
            const int length = 18 + random.below(13);
            // Few distinct digits, so that some of these have a single solution.
            const int digits = 3 + random.below(8);
            std::string number(1, static_cast<char>('1' + random.below(digits - 1)));
            for (int i = 1; i < length; ++i) {
                number.push_back(static_cast<char>('0' + random.below(digits)));
            }
            numbers.push_back(number);
        }
        numbers.push_back(decimalSum(numbers[0], numbers[1]));
        if (numbers[2].size() > static_cast<std::size_t>(maxLineBytes)) {
            continue;
        }
        std::vector<std::string> lines = numbers;
        testing::RandomAdditions::spell(lines, letterOf);
        const Addition addition(lines);
        const QuickCount columns = addition.countByColumns();
        const CountResult engine = countSolutions(lines, 2);
        const std::string shown = lines[0] + " + " + lines[1] + " = " + lines[2];
        ASSERT_TRUE(engine.accepted()) << shown;
        ASSERT_EQ(columns.solutions, engine.count) << shown;
        if (columns.solutions == 1) {
            EXPECT_EQ(decimalSum(addition.digits(0, columns), addition.digits(1, columns)),
                      addition.digits(2, columns))
                << shown;
        }
    }
}

} // namespace
} // namespace veltrum
