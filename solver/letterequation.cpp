#include "letterequation.h"

#include "poweroftendivisor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace veltrum {
namespace {

constexpr std::uint64_t tenToTheNineteenth = 10'000'000'000'000'000'000u;

// The inverse of 5^k modulo 2^64: a multiple of 10^k shifted right by k bits and times this
// is the multiple divided by 10^k, without a division.
constexpr std::array<std::uint64_t, maxPowerOfTen + 1> inverseOfFivePower = [] {
    std::array<std::uint64_t, maxPowerOfTen + 1> table{};
    std::uint64_t power = 1;
    for (auto& inverse : table) {
        inverse = power; // right in the lowest 3 bits; each step doubles that
        for (int i = 0; i < 5; ++i) {
            inverse *= 2 - power * inverse;
        }
        power *= 5;
    }
    return table;
}();

// digitsSolving[f][r]: the digits d with f * d + r a multiple of 10.
constexpr std::array<std::array<unsigned, 10>, 10> digitsSolving = [] {
    std::array<std::array<unsigned, 10>, 10> table{};
    for (int f = 0; f < 10; ++f) {
        for (int r = 0; r < 10; ++r) {
            for (int d = 0; d < 10; ++d) {
                if ((f * d + r) % 10 == 0) {
                    table[static_cast<std::size_t>(f)][static_cast<std::size_t>(r)] |= 1u << d;
                }
            }
        }
    }
    return table;
}();

// Letters tried first in order of weight, before the rest go from the units up.
constexpr int heaviestFirst = 2;

class QuickSearch {
public:
    explicit QuickSearch(const LetterEquation& equation) : m_count(equation.letterCount) {
        for (int i = 0; i < m_count; ++i) {
            m_letter[i] = i;
        }
        // The two heaviest letters first: they pin down the size of the sum. Then the rest
        // from the units up, the heaviest first within a place, so that the units digits
        // cut the search as early as they can.
        std::sort(m_letter.begin(), m_letter.begin() + m_count, [&](int a, int b) {
            return std::llabs(equation.weight[a]) > std::llabs(equation.weight[b]);
        });
        std::array<int, maxLetters> letterZeros{};
        for (int i = 0; i < m_count; ++i) {
            letterZeros[m_letter[i]] = trailingZeros(equation.weight[m_letter[i]]);
        }
        if (m_count > heaviestFirst) {
            std::sort(m_letter.begin() + heaviestFirst, m_letter.begin() + m_count,
                      [&](int a, int b) {
                          if (letterZeros[a] != letterZeros[b]) {
                              return letterZeros[a] < letterZeros[b];
                          }
                          return std::llabs(equation.weight[a]) > std::llabs(equation.weight[b]);
                      });
        }
        for (int i = 0; i < m_count; ++i) {
            m_weight[i] = equation.weight[m_letter[i]];
            m_digits[i] = equation.leading[m_letter[i]] ? 0x3FEu : 0x3FFu;
        }
        m_positive[m_count] = 0;
        m_negative[m_count] = 0;
        int zeros = maxPowerOfTen;
        std::array<int, maxLetters> positionZeros{};
        for (int i = m_count - 1; i >= 0; --i) {
            m_positive[i] = m_positive[i + 1] + std::max<std::int64_t>(m_weight[i], 0);
            m_negative[i] = m_negative[i + 1] + std::min<std::int64_t>(m_weight[i], 0);
            positionZeros[i] = letterZeros[m_letter[i]];
            zeros = std::min(zeros, positionZeros[i]);
            m_zeros[i] = static_cast<std::int8_t>(zeros);
        }
        m_zeros[m_count] = maxPowerOfTen;
        restrictLoneUnitsLetter(positionZeros);
        findLoneLowLetters(positionZeros);
        if (m_count > 0) {
            m_lastWeight = m_weight[m_count - 1];
            m_lastInverse = m_lastWeight != 0 ? 1.0 / static_cast<double>(m_lastWeight) : 0.0;
        }
    }

    QuickCount run() {
        if (m_count == 0) {
            return {1, 0, {}};
        }
        visit(0, 0);
        m_result.solutions = std::min(m_found, 2);
        m_result.nodes = m_nodes;
        return m_result;
    }

private:
    // When one letter alone has a weight that is not a multiple of 10^(k+1), with k the
    // zeros every weight ends in, its digit times its weight must be one by itself: with
    // AB + CB = DB, for one, B is 0.
    void restrictLoneUnitsLetter(const std::array<int, maxLetters>& letterZeros) {
        if (m_count == 0 || m_zeros[0] >= maxPowerOfTen) {
            return;
        }
        const int lowest = m_zeros[0];
        int lone = -1;
        for (int i = 0; i < m_count; ++i) {
            if (letterZeros[i] == lowest) {
                if (lone >= 0) {
                    return;
                }
                lone = i;
            }
        }
        const PowerOfTenDivisor& next = powerOfTenDivisors[static_cast<std::size_t>(lowest + 1)];
        for (int d = 0; d < 10; ++d) {
            if (!next.divides(m_weight[lone] * d)) {
                m_digits[lone] &= ~(1u << d);
            }
        }
    }

    // For each i, the one letter from i on (if only one) whose weight has the fewest zeros:
    // given the total so far, the lowest non-zero digit of the equation depends on it alone.
    void findLoneLowLetters(const std::array<int, maxLetters>& letterZeros) {
        for (int i = 0; i < m_count; ++i) {
            m_lone[i] = -1;
            const int zeros = m_zeros[i];
            if (zeros >= maxPowerOfTen) {
                continue;
            }
            for (int j = i; j < m_count; ++j) {
                if (letterZeros[j] == zeros) {
                    if (m_lone[i] >= 0) {
                        m_lone[i] = -1;
                        break;
                    }
                    m_lone[i] = static_cast<std::int8_t>(j);
                }
            }
            if (m_lone[i] >= 0) {
                const std::int64_t w = m_weight[m_lone[i]];
                m_loneFactor[i] = static_cast<std::int8_t>(tenth(w, zeros) % 10 + 10) % 10;
            }
        }
    }

    // A multiple of 10^zeros divided by 10^zeros.
    static std::int64_t tenth(std::int64_t multiple, int zeros) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(multiple >> zeros) *
                                         inverseOfFivePower[static_cast<std::size_t>(zeros)]);
    }

    // The free digits that the lone letter of position i (there must be one) may take to
    // make the lowest non-zero digit of the equation 0.
    unsigned loneLetterDigits(int i, std::int64_t total) const {
        const int zeros = m_zeros[i];
        // Moved up by a multiple of ten so that one unsigned remainder does: every total
        // stays far within +-8 * 10^18, where adding 10^19 lands in 0 .. 2^64 - 1.
        const auto remainder = static_cast<std::size_t>(
            (static_cast<std::uint64_t>(tenth(total, zeros)) + tenToTheNineteenth) % 10);
        const auto factor = static_cast<std::size_t>(m_loneFactor[i]);
        return digitsSolving[factor][remainder] & m_free & m_digits[m_lone[i]];
    }

    // Letters 0 .. i - 1 hold digits that bring the equation to `total`.
    void visit(int i, std::int64_t total) {
        ++m_nodes;
        unsigned allowed = m_free & m_digits[i];
        if (i + 1 == m_count) {
            solveLast(total, allowed);
            return;
        }
        // The open letters move the total by at least lowest * positive + highest * negative
        // and at most the reverse, with lowest and highest the extreme free digits.
        const int lowest = std::countr_zero(m_free);
        const int highest = 31 - std::countl_zero(m_free);
        if (total + m_positive[i] * lowest + m_negative[i] * highest > 0 ||
            total + m_positive[i] * highest + m_negative[i] * lowest < 0) {
            return;
        }
        if (m_lone[i] >= 0) {
            const unsigned lone = loneLetterDigits(i, total);
            if (lone == 0) {
                return; // the lone letter, now or later, has no digit left that fits
            }
            if (m_lone[i] == i) {
                allowed &= lone; // it is this letter: only those digits are worth a try
            }
        }
        // The later letters could never make up a total that is not a multiple of their
        // power of ten. The lone letter's digits above made it a multiple of the next power;
        // only a greater jump needs a check digit by digit.
        const std::int64_t w = m_weight[i];
        const bool check = m_zeros[i + 1] > m_zeros[i] + 1;
        const PowerOfTenDivisor& next =
            powerOfTenDivisors[static_cast<std::size_t>(m_zeros[i + 1])];
        for (unsigned rest = allowed; rest != 0 && m_found < 2; rest &= rest - 1) {
            const int d = std::countr_zero(rest);
            if (check && !next.divides(total + w * d)) {
                continue;
            }
            m_digit[i] = d;
            m_free &= ~(1u << d);
            visit(i + 1, total + w * d);
            m_free |= 1u << d;
        }
    }

    // The last letter takes the one digit that brings the total to 0, found by a
    // multiplication (a division would cost more than the rest of the step).
    void solveLast(std::int64_t total, unsigned allowed) {
        if (m_lastWeight == 0) {
            if (total == 0 && allowed != 0) {
                record(std::countr_zero(allowed));
                m_found += std::popcount(allowed) - 1;
            }
            return;
        }
        const double quotient = -static_cast<double>(total) * m_lastInverse;
        if (!(quotient > -0.5 && quotient < 9.5)) {
            return;
        }
        const auto d = static_cast<int>(std::lround(quotient));
        if (total + m_lastWeight * d == 0 && ((allowed >> d) & 1u) != 0) {
            record(d);
        }
    }

    void record(int lastDigit) {
        if (m_found++ == 0) {
            m_digit[m_count - 1] = lastDigit;
            for (int i = 0; i < m_count; ++i) {
                m_result.digit[m_letter[i]] = m_digit[i];
            }
        }
    }

    int m_count;
    std::array<int, maxLetters> m_letter{};             // equation letter at each search position
    std::array<std::int64_t, maxLetters> m_weight{};    // by falling magnitude
    std::array<std::int8_t, maxLetters> m_lone{};       // see findLoneLowLetters
    std::array<std::int8_t, maxLetters> m_loneFactor{}; // that letter's weight's lowest digit
    std::array<unsigned, maxLetters> m_digits{};        // digits each may take: not 0 when leading
    std::array<std::int64_t, maxLetters + 1> m_positive{}; // sum of the positive weights from i
    std::array<std::int64_t, maxLetters + 1> m_negative{}; // sum of the negative weights from i
    // 10^zeros divides every weight from i on: the letters from i on change the total only
    // by multiples of it, so a total that is not one can never come to 0.
    std::array<std::int8_t, maxLetters + 1> m_zeros{};
    std::int64_t m_lastWeight = 0;
    double m_lastInverse = 0.0;
    std::array<int, maxLetters> m_digit{}; // at each search position, on the current path
    unsigned m_free = 0x3FF;               // digits no letter holds
    int m_found = 0;
    std::int64_t m_nodes = 0;
    QuickCount m_result;
};

} // namespace

QuickCount countUpToTwo(const LetterEquation& equation) {
    return QuickSearch(equation).run();
}

} // namespace veltrum
