#include "solver/letterequation.h"

#include "solver/engine.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace veltrum
