// Random words and numbers for the tests that check one count of an addition against another.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace veltrum::testing {

class RandomAdditions {
public:
    explicit RandomAdditions(std::uint32_t seed) : m_random(seed) {}

    // 0 .. n - 1.
    int below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    // `length` letters drawn from the first `alphabet` of a, b, c, ...
    std::string word(int length, int alphabet) {
        std::string text;
        for (int i = 0; i < length; ++i) {
            text.push_back(static_cast<char>('a' + below(alphabet)));
        }
        return text;
    }

    // A number of `length` digits without a leading zero.
    std::string number(int length) {
        std::string text(1, static_cast<char>('1' + below(9)));
        for (int i = 1; i < length; ++i) {
            text.push_back(static_cast<char>('0' + below(10)));
        }
        return text;
    }

    // a .. j in a random order: the letter of each digit, for spell().
    std::string letterOfDigits() {
        std::string letterOf = "abcdefghij";
        std::shuffle(letterOf.begin(), letterOf.end(), m_random);
        return letterOf;
    }

    // Writes each digit of the lines as its letter: an addition that the digits solve.
    static void spell(std::vector<std::string>& lines, const std::string& letterOf) {
        for (std::string& line : lines) {
            for (char& c : line) {
                c = letterOf[static_cast<std::size_t>(c - '0')];
            }
        }
    }

private:
    std::mt19937 m_random;
};

} // namespace veltrum::testing
