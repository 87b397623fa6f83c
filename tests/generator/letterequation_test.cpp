#include "generator/letterequation.h"

#include "solver/engine.h"
#include "tests/support/randomadditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace veltrum {
namespace {

using Words = std::vector<std::string>;

// The equation of an addition of lower-case words, the sum last, and the letter of each
// equation position.
LetterEquation equationOf(const Words& words, std::string& letters) {
    LetterEquation equation;
    std::map<char, int> number;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::int64_t sign = w + 1 == words.size() ? -1 : 1;
        std::int64_t place = 1;
        for (auto c = words[w].rbegin(); c != words[w].rend(); ++c) {
            const auto [at, added] = number.try_emplace(*c, static_cast<int>(letters.size()));
            if (added) {
                letters.push_back(*c);
            }
            equation.weight[static_cast<std::size_t>(at->second)] += sign * place;
            place *= 10;
        }
        equation.leading[static_cast<std::size_t>(number.at(words[w].front()))] = true;
    }
    equation.letterCount = static_cast<int>(letters.size());
    return equation;
}

long long valueUnder(const std::string& word, const std::string& letters,
                     const std::array<int, maxLetters>& digit) {
    long long value = 0;
    for (char c : word) {
        value = value * 10 + digit[letters.find(c)];
    }
    return value;
}

// Every addition of two words from a list heavy in shared last letters and repeated letters
// (where the units digits alone pin letters down), counted quickly and by the engine: the
// counts up to two agree, and the first solution reported adds up.
TEST(LetterEquation, CountsUpToTwoAsTheEngineDoes) {
    const Words words = {"ab",   "cb",   "bb",   "db",   "ba",   "abb",  "cab",  "bcb",
                         "dab",  "ebb",  "aab",  "bab",  "cdb",  "acdb", "bacb", "dcab",
                         "abcd", "aaab", "ccbb", "deab", "eddb", "baab", "cbab", "dcba"};
    for (const std::string& a : words) {
        for (const std::string& b : words) {
            for (const std::string& sum : words) {
                const Words lines{a, b, sum};
                std::string letters;
                const LetterEquation equation = equationOf(lines, letters);
                const QuickCount quick = countUpToTwo(equation);
                const CountResult engine = countSolutions(lines, 2);
                ASSERT_TRUE(engine.accepted());
                ASSERT_EQ(quick.solutions, engine.count) << a << " + " << b << " = " << sum;
                if (quick.solutions > 0) {
                    EXPECT_EQ(valueUnder(a, letters, quick.digit) +
                                  valueUnder(b, letters, quick.digit),
                              valueUnder(sum, letters, quick.digit))
                        << a << " + " << b << " = " << sum;
                }
            }
        }
    }
}

// Random additions of two and three addends over ten letters, half of them made from a real
// sum (so they have at least one solution) and half of random letters (most have none): the
// quick count agrees with the engine on each, and its first solution adds up with distinct
// digits and no leading zero, whichever number of the heaviest letters the search decides
// first. Long words reach the deep places where the search forces letters column by column;
// small alphabets give the repeated letters that leave several solutions.
TEST(LetterEquation, CountsRandomAdditionsAsTheEngineDoes) {
    testing::RandomAdditions random(20261216);
    for (int round = 0; round < 3000; ++round) {
        const int addendCount = round % 4 == 3 ? 3 : 2;
        Words lines;
        if (round % 2 == 0) {
            const std::string letterOf = random.letterOfDigits();
            long long total = 0;
            for (int a = 0; a < addendCount; ++a) {
                lines.push_back(random.number(3 + random.below(6)));
                total += std::stoll(lines.back());
            }
            lines.push_back(std::to_string(total));
            testing::RandomAdditions::spell(lines, letterOf);
        } else {
            const int alphabet = 5 + random.below(6);
            int longest = 0;
            for (int a = 0; a < addendCount; ++a) {
                lines.push_back(random.word(1 + random.below(7), alphabet));
                longest = std::max(longest, static_cast<int>(lines.back().size()));
            }
            lines.push_back(random.word(longest + random.below(2), alphabet));
        }
        std::string letters;
        LetterEquation equation = equationOf(lines, letters);
        const CountResult engine = countSolutions(lines, 2);
        std::string words;
        for (const std::string& line : lines) {
            words += line + " ";
        }
        ASSERT_TRUE(engine.accepted()) << words;
        // The order of the letters changes the work, never the count.
        for (int heaviest = 0; heaviest <= maxLetters; ++heaviest) {
            equation.heaviestFirst = heaviest;
            const QuickCount quick = countUpToTwo(equation);
            const std::string shown = words + "heaviest first " + std::to_string(heaviest);
            ASSERT_EQ(quick.solutions, engine.count) << shown;
            if (quick.solutions == 0) {
                continue;
            }
            long long total = 0;
            for (std::size_t a = 0; a + 1 < lines.size(); ++a) {
                total += valueUnder(lines[a], letters, quick.digit);
            }
            EXPECT_EQ(total, valueUnder(lines.back(), letters, quick.digit)) << shown;
            for (std::size_t l = 0; l < letters.size(); ++l) {
                for (std::size_t m = 0; m < l; ++m) {
                    EXPECT_NE(quick.digit[l], quick.digit[m]) << shown;
                }
                for (const std::string& line : lines) {
                    if (line.front() == letters[l]) {
                        EXPECT_NE(quick.digit[l], 0) << shown;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace veltrum
