#include "linearsearch.h"

#include "digitcode.h"
#include "poweroftendivisor.h"
#include "suffixequation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

namespace veltrum {
namespace {

// The cancel flag is read once every 4096 assignments: a few microseconds apart.
constexpr std::int64_t cancelPollMask = 4095;

// The shortest tail before which the search drops the bound on distinct digits (see run).
constexpr int minUnboundedTail = 3;

// The most orderings of the tail's letters over their free digits (see chooseTail).
constexpr std::size_t maxTailWays = 24;

// Orderings of the letters from `start` on, of `count`, over the digits they leave free.
constexpr std::size_t tailWays(int count, int start) {
    std::size_t ways = 1;
    for (int k = 0; k < count - start; ++k) {
        ways *= static_cast<std::size_t>(10 - start - k);
    }
    return ways;
}

// Where the longest tail within maxTailWays starts for `count` letters; count for none. The
// first letter is never in it: its check is made before a letter is tried.
constexpr int tailStartFor(int count) {
    int start = count;
    while (start > 1 && tailWays(count, start - 1) <= maxTailWays) {
        --start;
    }
    return start;
}

// A tail's list is scanned in groups of four sums, the last group filled up with copies.
constexpr std::size_t sumGroup = 4;

constexpr std::size_t roundUpToGroup(std::size_t n) {
    return (n + sumGroup - 1) / sumGroup * sumGroup;
}

// Room for every list the tail can build: one per set of free digits at each position.
constexpr std::size_t tailCapacity(int count) {
    std::size_t capacity = 0;
    for (int start = tailStartFor(count); start < count; ++start) {
        std::size_t sets = 1; // of 10 - start digits out of ten
        for (int k = 0; k < 10 - start; ++k) {
            sets = sets * static_cast<std::size_t>(10 - k) / static_cast<std::size_t>(k + 1);
        }
        capacity += sets * roundUpToGroup(tailWays(count, start));
    }
    // A group is copied whole, so the last list's last group may be written past its end.
    return capacity + sumGroup;
}

constexpr std::size_t maxTailSums = [] {
    std::size_t most = 0;
    for (int count = 1; count <= maxLetters; ++count) {
        most = std::max(most, tailCapacity(count));
    }
    return most;
}();

class LinearSearch {
public:
    LinearSearch(const PuzzleGrid& grid, std::span<const int> letterMinimum,
                 const DecidingOrder& order, std::vector<std::uint32_t>& keys,
                 const LinearSearchLimits& limits)
        : m_order(order), m_keys(keys), m_limits(limits) {
        // The whole addition: the addend rows minus the sum row, plain digits folded in.
        SuffixEquation<std::int64_t> equation;
        for (int c = std::max(grid.columnCount, 1); c >= 1; --c) {
            equation.prependColumn(grid, c);
        }
        const auto& weight = equation.weight;
        m_constant = equation.constant;
        m_count = grid.letterCount;
        // Heaviest first, ties in letter order; an insertion sort of at most ten letters, which
        // unlike std::stable_sort asks for no buffer.
        for (int i = 0; i < m_count; ++i) {
            const int letter = i + 1;
            int at = i;
            for (; at > 0 && std::llabs(m_weight[at - 1]) < std::llabs(weight[letter]); --at) {
                m_letter[at] = m_letter[at - 1];
                m_weight[at] = m_weight[at - 1];
            }
            m_letter[at] = letter;
            m_weight[at] = weight[letter];
        }
        for (int i = 0; i < m_count; ++i) {
            m_minimum[i] = letterMinimum[static_cast<std::size_t>(m_letter[i])];
        }
        // Suffix bounds and the power of ten that divides every later weight. Past the last
        // letter the modulus is 10^18, the largest power of ten in 64 bits: no weight is left
        // to change the value, so it must be 0 exactly, and with |value| < 10^18 (16 columns at
        // most) being a multiple of 10^18 says just that. The same sentinel makes run() reject
        // a puzzle without letters whose plain digits do not add up.
        m_low[m_count] = m_high[m_count] = 0;
        int exponent = maxPowerOfTen;
        m_modulus[m_count] = powerOfTenDivisors[maxPowerOfTen];
        for (int i = m_count - 1; i >= 0; --i) {
            const std::int64_t w = m_weight[i];
            m_low[i] = m_low[i + 1] + (w > 0 ? w * m_minimum[i] : w * 9);
            m_high[i] = m_high[i + 1] + (w > 0 ? w * 9 : w * m_minimum[i]);
            exponent = std::min(exponent, trailingZeros(w));
            m_modulus[i] = powerOfTenDivisors[exponent];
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
        chooseTail();
    }

    LinearSearchOutcome run() {
        if (!m_modulus[0].divides(m_constant)) {
            return LinearSearchOutcome::Finished;
        }
        // Before a tail of several letters, the bound on distinct digits is not worth its
        // cost: the tail's exact check ends nearly every branch that the bound would, a few
        // letters later, for less than the bound costs at every letter on the way. Before a
        // short tail (a puzzle of fewer letters, with more digits left over) the bound still
        // pays.
        if (m_tailStart == noTail || m_count - m_tailStart < minUnboundedTail) {
            step<true>(0, m_constant, 0x3FF);
        } else {
            step<false>(0, m_constant, 0x3FF);
        }
        return m_outcome;
    }

    std::int64_t nodes() const { return m_nodes; }

private:
    // Chooses the digit of the i-th heaviest letter; `known` is the equation's value so far.
    // `bounded`: checks the bound on distinct digits at every letter before the tail.
    template <bool bounded> bool step(int i, std::int64_t known, unsigned free) {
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
        const bool beforeTail = i + 1 == m_tailStart;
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
                m_outcome = LinearSearchOutcome::OverBudget;
                return false;
            }
            if ((m_nodes & cancelPollMask) == 0 && m_limits.cancel != nullptr &&
                m_limits.cancel->load(std::memory_order_relaxed)) {
                m_outcome = LinearSearchOutcome::Cancelled;
                return false;
            }
            // The divisibility cut: every later weight is a multiple of `modulus`, so the
            // later letters move the value only by multiples of it, and a value that is not
            // one can never come to 0. This is the column search's units-digit check, made for
            // all the trailing zeros of the weights at once.
            if (!modulus.divides(next)) {
                continue;
            }
            bool reachable = true;
            if (beforeTail) {
                reachable = tailCanReachZero(next, free & ~(1u << t));
            } else if constexpr (bounded) {
                reachable = canStillReachZero(i + 1, next, free & ~(1u << t));
            }
            if (!reachable) {
                continue;
            }
            m_digit[letter] = t;
            const bool finished = step<bounded>(i + 1, next, free & ~(1u << t));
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

    // The last few letters (the lightest) have few ways left to take the free digits: the
    // sums of all of them, listed once per set of free digits, tell exactly whether a value
    // can still come to 0, where the bounds above only say that it lies in range. Most
    // branches die in these letters, so the check made before entering them spares most of
    // the search. The tail is as long as keeps each list short (a list is scanned at every
    // check, and built for a set of free digits that may be met only a few times), and its
    // sums must fit 32 bits.
    void chooseTail() {
        m_tailStart = tailStartFor(m_count);
        std::int64_t reach = 0;
        for (int i = m_count - 1; i >= m_tailStart; --i) {
            reach += std::llabs(m_weight[i]) * 9;
            if (reach > std::numeric_limits<std::int32_t>::max()) {
                m_tailStart = i + 1;
                break;
            }
        }
        if (m_tailStart >= m_count) {
            m_tailStart = noTail;
        }
        m_tailBegin.fill(unbuilt);
    }

    bool tailCanReachZero(std::int64_t known, unsigned free) {
        if (m_tailBegin[free] == unbuilt) [[unlikely]] {
            listTailSums(m_tailStart, free);
        }
        // Every sum fits 32 bits (see chooseTail): a value that does not is never met.
        if (known < -std::numeric_limits<std::int32_t>::max() ||
            known > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        const auto target = static_cast<std::int32_t>(-known);
        const std::int32_t* sums = &m_tailSums[m_tailBegin[free]];
        // Every sum is compared, a group at a time into one lane each with no branch: the
        // compiler then compares the whole group at once. The answer is mostly no, so stopping
        // at a match would save little.
        std::array<std::int32_t, sumGroup> hit{};
        for (int k = 0; k < m_tailCount[free]; k += static_cast<int>(sumGroup)) {
            for (std::size_t j = 0; j < sumGroup; ++j) {
                hit[j] |=
                    -static_cast<std::int32_t>(sums[static_cast<std::size_t>(k) + j] == target);
            }
        }
        return (hit[0] | hit[1] | hit[2] | hit[3]) != 0;
    }

    // Lists the sums that positions i .. end can make with the free digits, each set of free
    // digits of the positions after i listed first and then reused.
    void listTailSums(int i, unsigned free) {
        const unsigned candidates = free & ~((1u << m_minimum[i]) - 1);
        if (i + 1 < m_count) {
            for (unsigned c = candidates; c != 0; c &= c - 1) {
                const unsigned rest = free & ~(1u << std::countr_zero(c));
                if (m_tailBegin[rest] == unbuilt) {
                    listTailSums(i + 1, rest);
                }
            }
        }
        const std::uint16_t begin = m_tailUsed;
        for (unsigned c = candidates; c != 0; c &= c - 1) {
            const int t = std::countr_zero(c);
            const auto own = static_cast<std::int32_t>(m_weight[i] * t);
            if (i + 1 == m_count) {
                m_tailSums[m_tailUsed++] = own;
                continue;
            }
            // Copied a group at a time (a list is followed by the rest of its last group),
            // which the compiler does at once; what is written past the list's end is written
            // over next.
            const unsigned rest = free & ~(1u << t);
            const std::int32_t* later = &m_tailSums[m_tailBegin[rest]];
            std::int32_t* out = &m_tailSums[m_tailUsed];
            const int count = m_tailCount[rest];
            for (int k = 0; k < count; k += static_cast<int>(sumGroup)) {
                std::array<std::int32_t, sumGroup> group;
                for (std::size_t j = 0; j < sumGroup; ++j) {
                    group[j] = own + later[static_cast<std::size_t>(k) + j];
                }
                std::copy(group.begin(), group.end(), out + k);
            }
            m_tailUsed = static_cast<std::uint16_t>(m_tailUsed + count);
        }
        m_tailBegin[free] = begin;
        m_tailCount[free] = static_cast<std::uint8_t>(m_tailUsed - begin);
        while ((m_tailUsed - begin) % sumGroup != 0) {
            m_tailSums[m_tailUsed++] = m_tailSums[begin];
        }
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
    const LinearSearchLimits& m_limits;
    std::int64_t m_nodes = 0;                                      // assignments made so far
    LinearSearchOutcome m_outcome = LinearSearchOutcome::Finished; // why step() returned false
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
    // The tail: positions m_tailStart .. end; per set of free digits, where the sums of its
    // letters lie in m_tailSums.
    static constexpr std::uint16_t unbuilt = 0xFFFF;
    static constexpr int noTail = -1;
    int m_tailStart = noTail;
    std::array<std::uint16_t, 1024> m_tailBegin;
    std::array<std::uint8_t, 1024> m_tailCount;       // set when built
    std::array<std::int32_t, maxTailSums> m_tailSums; // filled as lists are built
    std::uint16_t m_tailUsed = 0;
    static_assert(maxTailSums < unbuilt && maxTailWays <= 0xFF);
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

bool linearSearchApplies(const PuzzleGrid& grid) {
    return grid.columnCount <= maxInt64EquationColumns;
}

LinearSearchOutcome linearSearch(const PuzzleGrid& grid, std::span<const int> letterMinimum,
                                 const DecidingOrder& order, std::vector<std::uint32_t>& keys,
                                 const LinearSearchLimits& limits, std::int64_t& nodes) {
    LinearSearch search(grid, letterMinimum, order, keys, limits);
    const LinearSearchOutcome outcome = search.run();
    nodes += search.nodes();
    return outcome;
}

} // namespace veltrum
