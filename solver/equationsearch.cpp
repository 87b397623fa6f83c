#include "equationsearch.h"

#include "digitcode.h"
#include "poweroftendivisor.h"
#include "suffixequation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <numeric>

namespace veltrum {
namespace {

// The cancel flag is read once every 4096 assignments: a few microseconds apart.
constexpr std::int64_t cancelPollMask = 4095;

class EquationSearch {
public:
    EquationSearch(const PuzzleGrid& grid, std::span<const int> letterMinimum,
                   const DecidingOrder& order, std::vector<std::uint32_t>& keys,
                   const EquationLimits& limits)
        : m_order(order), m_keys(keys), m_limits(limits) {
        // The whole addition: the addend rows minus the sum row, plain digits folded in.
        SuffixEquation<std::int64_t> equation;
        for (int c = std::max(grid.columnCount, 1); c >= 1; --c) {
            equation.prependColumn(grid, c);
        }
        const auto& weight = equation.weight;
        m_constant = equation.constant;
        m_count = grid.letterCount;
        std::vector<int> letters(static_cast<std::size_t>(m_count));
        std::iota(letters.begin(), letters.end(), 1);
        std::stable_sort(letters.begin(), letters.end(), [&](int a, int b) {
            return std::llabs(weight[a]) > std::llabs(weight[b]);
        });
        for (int i = 0; i < m_count; ++i) {
            const int letter = letters[static_cast<std::size_t>(i)];
            m_letter[i] = letter;
            m_weight[i] = weight[letter];
            m_minimum[i] = letterMinimum[static_cast<std::size_t>(letter)];
        }
        // Suffix bounds and the power of ten that divides every later weight. Past the last
        // letter the modulus is 10^18, the largest power of ten in 64 bits: no weight is left
        // to change the value, so it must be 0 exactly, and with |value| < 10^18 (16 columns at
        // most) being a multiple of 10^18 says just that. The same sentinel makes run() reject
        // a puzzle without letters whose plain digits do not add up.
        m_low[m_count] = m_high[m_count] = 0;
        std::int64_t modulus = 1'000'000'000'000'000'000;
        m_modulus[m_count] = PowerOfTenDivisor(modulus);
        for (int i = m_count - 1; i >= 0; --i) {
            const std::int64_t w = m_weight[i];
            m_low[i] = m_low[i + 1] + (w > 0 ? w * m_minimum[i] : w * 9);
            m_high[i] = m_high[i + 1] + (w > 0 ? w * 9 : w * m_minimum[i]);
            while (w % modulus != 0) {
                modulus /= 10;
            }
            m_modulus[i] = PowerOfTenDivisor(modulus);
        }
        m_digit.fill(-1);
        for (int i = 0; i < m_count; ++i) {
            m_positiveFrom[i] = m_positiveCount;
            m_negativeFrom[i] = m_negativeCount;
            if (m_weight[i] > 0) {
                m_positive[m_positiveCount++] = m_weight[i];
            } else if (m_weight[i] < 0) {
                m_negative[m_negativeCount++] = m_weight[i];
            }
        }
        m_positiveFrom[m_count] = m_positiveCount;
        m_negativeFrom[m_count] = m_negativeCount;
    }

    EquationOutcome run() {
        if (!m_modulus[0].divides(m_constant)) {
            return EquationOutcome::Finished;
        }
        step(0, m_constant, 0x3FF);
        return m_outcome;
    }

    std::int64_t nodes() const { return m_nodes; }

private:
    // Chooses the digit of the i-th heaviest letter; `known` is the equation's value so far.
    bool step(int i, std::int64_t known, unsigned free) {
        if (i == m_count) {
            if (known == 0) {
                m_keys.push_back(orderKey(m_digit, m_order));
                if (m_keys.size() == m_limits.keyLimit) {
                    return false; // m_outcome stays Finished
                }
            }
            return true;
        }
        const std::int64_t w = m_weight[i];
        const std::int64_t low = m_low[i + 1];
        const std::int64_t high = m_high[i + 1];
        unsigned candidates = free & ~((1u << m_minimum[i]) - 1);
        const PowerOfTenDivisor& modulus = m_modulus[i + 1];
        const int letter = m_letter[i];
        while (candidates != 0) {
            const int t = std::countr_zero(candidates);
            candidates &= candidates - 1;
            const std::int64_t next = known + w * t;
            // A digit that leaves more than the later letters can make up is not tried at all;
            // checked digit by digit, this needs no division.
            if (next + low > 0 || next + high < 0) {
                continue;
            }
            // The budget: on a puzzle with very many solutions this search meets almost no
            // dead end and would only collect keys to sort; past the budget the caller hands
            // the puzzle to the column search, which streams them in order, having lost no
            // more than the budget's few milliseconds.
            if (++m_nodes > m_limits.nodeBudget) {
                m_outcome = EquationOutcome::OverBudget;
                return false;
            }
            if ((m_nodes & cancelPollMask) == 0 && m_limits.cancel != nullptr &&
                m_limits.cancel->load(std::memory_order_relaxed)) {
                m_outcome = EquationOutcome::Cancelled;
                return false;
            }
            // The divisibility cut: every later weight is a multiple of `modulus`, so the
            // later letters move the value only by multiples of it, and a value that is not
            // one can never come to 0. This is the column search's units-digit check, made for
            // all the trailing zeros of the weights at once.
            if (!modulus.divides(next)) {
                continue;
            }
            if (!canStillReachZero(i + 1, next, free & ~(1u << t))) {
                continue;
            }
            m_digit[letter] = t;
            const bool finished = step(i + 1, next, free & ~(1u << t));
            m_digit[letter] = -1;
            if (!finished) {
                return false;
            }
        }
        return true;
    }

    // Whether positions i .. end can still bring `known` to 0 with the free digits. Letters of
    // positive weight take the largest free digits, heaviest first, and those of negative
    // weight the smallest (or the other way round); sharing digits between the two groups is
    // ignored, so the bound never cuts a real solution.
    bool canStillReachZero(int i, std::int64_t known, unsigned free) const {
        if (i == m_count) {
            return known == 0;
        }
        // The positive weights use digits of their own and so do the negative ones, so the
        // two groups are summed one after the other.
        std::int64_t most = known;
        std::int64_t least = known;
        unsigned mostPositive = free, leastPositive = free;
        for (int p = m_positiveFrom[i]; p < m_positiveCount; ++p) {
            most += m_positive[p] * takeHighest(mostPositive);
            least += m_positive[p] * takeLowest(leastPositive);
        }
        unsigned mostNegative = free, leastNegative = free;
        for (int n = m_negativeFrom[i]; n < m_negativeCount; ++n) {
            most += m_negative[n] * takeLowest(mostNegative);
            least += m_negative[n] * takeHighest(leastNegative);
        }
        return least <= 0 && most >= 0;
    }

    // Neither runs out of digits: positions i .. end are fewer than the digits free there.
    static int takeHighest(unsigned& free) {
        const int digit = 31 - std::countl_zero(free);
        free ^= 1u << digit;
        return digit;
    }

    static int takeLowest(unsigned& free) {
        const int digit = std::countr_zero(free);
        free &= free - 1;
        return digit;
    }

    const DecidingOrder& m_order;
    std::vector<std::uint32_t>& m_keys;
    const EquationLimits& m_limits;
    std::int64_t m_nodes = 0;                              // assignments made so far
    EquationOutcome m_outcome = EquationOutcome::Finished; // why step() returned false
    std::int64_t m_constant = 0;
    int m_count = 0;
    // Per search position i (letters by falling weight): the letter, its weight and minimum.
    std::array<int, maxLetters> m_letter{};
    std::array<std::int64_t, maxLetters> m_weight{};
    std::array<int, maxLetters> m_minimum{};
    // Least and most that positions i .. end can add; a power of ten dividing their weights.
    std::array<std::int64_t, maxLetters + 1> m_low{};
    std::array<std::int64_t, maxLetters + 1> m_high{};
    std::array<PowerOfTenDivisor, maxLetters + 1> m_modulus{};
    std::array<int, maxLetters + 1> m_digit{};
    // The non-zero weights by sign in search order, and where those of positions i .. end
    // begin.
    std::array<std::int64_t, maxLetters> m_positive{};
    std::array<std::int64_t, maxLetters> m_negative{};
    int m_positiveCount = 0;
    int m_negativeCount = 0;
    std::array<int, maxLetters + 1> m_positiveFrom{};
    std::array<int, maxLetters + 1> m_negativeFrom{};
};

} // namespace

DecidingOrder decidingOrder(const PuzzleGrid& grid) {
    DecidingOrder order;
    std::array<bool, maxLetters + 1> seen{};
    for (int c = 1; c <= std::max(grid.columnCount, 1); ++c) {
        for (int r = 0; r < grid.rowCount; ++r) {
            const int cell = grid.rows[r].cells[c];
            if (cell < 0 && !seen[-cell]) {
                seen[-cell] = true;
                order.push_back(-cell);
            }
        }
    }
    return order;
}

std::uint32_t orderKey(std::span<const int> letterDigit, const DecidingOrder& order) {
    return encodeDigits(static_cast<int>(order.size()), [&](int i) {
        return letterDigit[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    });
}

void digitsFromOrderKey(std::uint32_t key, const DecidingOrder& order, std::span<int> letterDigit) {
    decodeDigits(key, static_cast<int>(order.size()), [&](int i, int digit) {
        letterDigit[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = digit;
    });
}

bool equationSearchApplies(const PuzzleGrid& grid) {
    return grid.columnCount <= maxInt64EquationColumns;
}

EquationOutcome equationSearch(const PuzzleGrid& grid, std::span<const int> letterMinimum,
                               const DecidingOrder& order, std::vector<std::uint32_t>& keys,
                               const EquationLimits& limits, std::int64_t& nodes) {
    EquationSearch search(grid, letterMinimum, order, keys, limits);
    const EquationOutcome outcome = search.run();
    nodes += search.nodes();
    return outcome;
}

} // namespace veltrum
