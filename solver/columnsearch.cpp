#include "columnsearch.h"

#include "equationsearch.h"
#include "suffixequation.h"

#include <algorithm>
#include <array>
#include <bit>

namespace veltrum {
namespace {

// How the sum row's cell of a column is settled once its addend cells are known.
enum class SumCell : std::uint8_t {
    Fixed,   // a plain digit (0 above the sum's length): the column digit must equal it
    Known,   // a letter decided before the sum cell: its digit must equal the column digit
    Decides, // a letter first met here: it takes the column digit, if free and allowed
};

struct Term {
    std::int8_t letter;
    std::int8_t coefficient; // how often the letter stands in the column's addend cells
};

// One column of the addition, reduced to what the search needs.
struct ColumnPlan {
    int constant = 0;                   // sum of the plain digits in the addend cells
    std::array<Term, maxLetters> known; // letters decided in earlier columns
    int knownCount = 0;
    std::array<Term, maxLetters> fresh; // letters decided here, in the order of their cells
    int freshCount = 0;
    SumCell sumCell = SumCell::Fixed;
    int sumValue = 0; // the plain digit, or the letter number
    // The last fresh letter can be solved from the column digit when the sum cell's digit is
    // known before it is chosen (not when the sum cell is itself a fresh letter of here).
    bool solveLastFresh = false;

    // What is left of the whole addition from this column on, as one linear equation: with
    // the carry into the column, carry + boundConstant + sum of boundWeight[L] * digit(L)
    // must come to 0. Bounding it over the undecided letters cuts branches that cannot
    // succeed. Only kept where the weights fit comfortably in 64 bits.
    bool bounded = false;
    std::int64_t boundConstant = 0;
    std::array<std::int64_t, maxLetters + 1> boundWeight{};
    std::array<std::int8_t, maxLetters> boundLetters{}; // the letters of non-zero weight
    int boundLetterCount = 0;

    // When every letter has been decided before this column, the rest is plain arithmetic:
    // carry + tailConstant + the weighted digits of tailTerms must be 0. 128 bits hold the
    // weights of all 32 columns.
    bool tailKnown = false;
    __int128 tailConstant = 0;
    std::array<std::pair<std::int8_t, __int128>, maxLetters> tailTerms{};
    int tailTermCount = 0;
};

using Plan = std::vector<ColumnPlan>;

void addBounds(const PuzzleGrid& grid, Plan& plan) {
    SuffixEquation<std::int64_t> equation;
    const std::size_t columns = plan.size();
    for (std::size_t ci = columns; ci-- > 0;) {
        if (columns - ci > static_cast<std::size_t>(maxInt64EquationColumns)) {
            break;
        }
        equation.prependColumn(grid, static_cast<int>(ci) + 1);
        ColumnPlan& column = plan[ci];
        column.boundConstant = equation.constant;
        column.boundWeight = equation.weight;
        for (int letter = 1; letter <= grid.letterCount; ++letter) {
            if (equation.weight[letter] != 0) {
                column.boundLetters[column.boundLetterCount++] = static_cast<std::int8_t>(letter);
            }
        }
        // With no letter left in the equation it can only say what the column digits say.
        column.bounded = column.boundLetterCount > 0;
    }
}

void addTails(const PuzzleGrid& grid, Plan& plan) {
    // The last column in which some letter is decided; every column after it has a known tail.
    std::size_t lastDeciding = 0;
    bool anyLetter = false;
    for (std::size_t ci = 0; ci < plan.size(); ++ci) {
        if (plan[ci].freshCount > 0 || plan[ci].sumCell == SumCell::Decides) {
            lastDeciding = ci;
            anyLetter = true;
        }
    }
    const std::size_t firstKnown = anyLetter ? lastDeciding + 1 : 0;
    SuffixEquation<__int128> equation;
    for (std::size_t ci = plan.size(); ci-- > firstKnown;) {
        equation.prependColumn(grid, static_cast<int>(ci) + 1);
        ColumnPlan& column = plan[ci];
        column.tailKnown = true;
        column.tailConstant = equation.constant;
        for (int letter = 1; letter <= grid.letterCount; ++letter) {
            if (equation.weight[letter] != 0) {
                column.tailTerms[column.tailTermCount++] = {static_cast<std::int8_t>(letter),
                                                            equation.weight[letter]};
            }
        }
    }
}

Plan compilePlan(const PuzzleGrid& grid) {
    const int columns = std::max(grid.columnCount, 1);
    const int sumRow = grid.rowCount - 1;
    std::array<bool, maxLetters + 1> decided{};
    Plan plan(static_cast<std::size_t>(columns));
    for (int c = 1; c <= columns; ++c) {
        ColumnPlan& column = plan[static_cast<std::size_t>(c - 1)];
        std::array<int, maxLetters + 1> coefficient{};
        std::array<bool, maxLetters + 1> freshHere{};
        for (int r = 0; r < sumRow; ++r) {
            const int cell = grid.rows[r].cells[c];
            if (cell >= 0) {
                column.constant += cell;
                continue;
            }
            const int letter = -cell;
            if (!decided[letter]) {
                decided[letter] = true;
                freshHere[letter] = true;
                column.fresh[column.freshCount++] = {static_cast<std::int8_t>(letter), 0};
            }
            ++coefficient[letter];
        }
        for (int letter = 1; letter <= grid.letterCount; ++letter) {
            if (coefficient[letter] != 0 && !freshHere[letter]) {
                column.known[column.knownCount++] = {static_cast<std::int8_t>(letter),
                                                     static_cast<std::int8_t>(coefficient[letter])};
            }
        }
        for (int i = 0; i < column.freshCount; ++i) {
            Term& term = column.fresh[i];
            term.coefficient = static_cast<std::int8_t>(coefficient[term.letter]);
        }
        const int sumCell = grid.rows[sumRow].cells[c];
        if (sumCell >= 0) {
            column.sumCell = SumCell::Fixed;
            column.sumValue = sumCell;
        } else {
            column.sumValue = -sumCell;
            column.sumCell = decided[-sumCell] ? SumCell::Known : SumCell::Decides;
            decided[-sumCell] = true;
        }
        column.solveLastFresh = column.freshCount > 0 &&
                                (column.sumCell == SumCell::Fixed ||
                                 (column.sumCell == SumCell::Known && !freshHere[column.sumValue]));
    }
    addBounds(grid, plan);
    addTails(grid, plan);
    return plan;
}

// Multiplicative inverses modulo 10 of the coefficients that have one; 0 = none.
constexpr std::array<int, 10> inverseMod10{0, 1, 0, 7, 0, 0, 0, 3, 0, 9};

// The cancel flag is read once every 4096 assignments: a few microseconds apart.
constexpr std::int64_t cancelPollMask = 4095;

class Search {
public:
    Search(const PuzzleGrid& grid, std::span<const int> letterMinimum, SolutionSink& sink,
           const std::atomic<bool>* cancel)
        : m_plan(compilePlan(grid)), m_sink(sink), m_cancel(cancel),
          m_letterCount(grid.letterCount) {
        m_digit.fill(-1);
        m_minimumMask.fill(0x3FF);
        for (int letter = 1; letter <= m_letterCount; ++letter) {
            m_minimumMask[letter] =
                0x3FFu & ~((1u << letterMinimum[static_cast<std::size_t>(letter)]) - 1);
        }
    }

    void run(SearchStats& stats) {
        column(0, 0);
        stats.nodes += m_nodes;
        stats.cancelled = stats.cancelled || m_cancelled;
    }

private:
    // The remaining equation's value so far (decided letters) and the least and most that the
    // undecided letters can still add to it.
    struct Bound {
        std::int64_t known = 0;
        std::int64_t low = 0;
        std::int64_t high = 0;
        bool canReachZero() const { return known + low <= 0 && known + high >= 0; }
    };

    // Least and most that letter can contribute with weight w, digits from its minimum to 9.
    std::int64_t lowest(int letter, std::int64_t w) const {
        return w > 0 ? w * minimumDigit(letter) : w * 9;
    }
    std::int64_t highest(int letter, std::int64_t w) const {
        return w > 0 ? w * 9 : w * minimumDigit(letter);
    }
    int minimumDigit(int letter) const { return std::countr_zero(m_minimumMask[letter]); }

    // Enters column ci with the carry from the column before. Kept out of line: inlined into
    // choose, its bound set-up and tail check bloat every level's frame of the recursion, which
    // costs some 5 % more instructions on puzzles of many columns.
    [[gnu::noinline]] void column(std::size_t ci, int carry) {
        if (ci == m_plan.size()) {
            if (carry == 0) {
                record();
            }
            return;
        }
        const ColumnPlan& plan = m_plan[ci];
        if (plan.tailKnown) {
            __int128 rest = carry + plan.tailConstant;
            for (int i = 0; i < plan.tailTermCount; ++i) {
                rest += plan.tailTerms[i].second * m_digit[plan.tailTerms[i].first];
            }
            if (rest == 0) {
                record();
            }
            return;
        }
        Bound bound;
        if (plan.bounded) {
            bound.known = carry + plan.boundConstant;
            for (int i = 0; i < plan.boundLetterCount; ++i) {
                const int letter = plan.boundLetters[i];
                const std::int64_t w = plan.boundWeight[letter];
                if (m_digit[letter] >= 0) {
                    bound.known += w * m_digit[letter];
                } else {
                    bound.low += lowest(letter, w);
                    bound.high += highest(letter, w);
                }
            }
            if (!bound.canReachZero()) {
                return;
            }
        }
        int sum = carry + plan.constant;
        for (int i = 0; i < plan.knownCount; ++i) {
            sum += plan.known[i].coefficient * m_digit[plan.known[i].letter];
        }
        choose(ci, 0, sum, bound);
    }

    // Tries the digits of the column's fresh letter k, then the ones after it.
    void choose(std::size_t ci, int k, int sum, const Bound& bound) {
        const ColumnPlan& plan = m_plan[ci];
        if (k == plan.freshCount) {
            settle(ci, sum);
            return;
        }
        const Term term = plan.fresh[k];
        unsigned candidates = m_free & m_minimumMask[term.letter];
        const bool lastSolved = k + 1 == plan.freshCount && plan.solveLastFresh;
        if (lastSolved) {
            const int target =
                plan.sumCell == SumCell::Fixed ? plan.sumValue : m_digit[plan.sumValue];
            candidates &= digitsMatching(term.coefficient, sum, target);
        }
        const std::int64_t w = plan.boundWeight[term.letter];
        Bound next = bound;
        if (plan.bounded) {
            next.low -= lowest(term.letter, w);
            next.high -= highest(term.letter, w);
        }
        while (candidates != 0) {
            const int t = std::countr_zero(candidates);
            candidates &= candidates - 1;
            if (plan.bounded) {
                next.known = bound.known + w * t;
                if (!next.canReachZero()) {
                    continue;
                }
            }
            if (m_stopped) {
                return;
            }
            const int total = sum + term.coefficient * t;
            assign(term.letter, t);
            if (lastSolved) {
                column(ci + 1, total / 10);
            } else {
                choose(ci, k + 1, total, next);
            }
            unassign(term.letter, t);
        }
    }

    // The digits t for which (sum + coefficient * t) mod 10 equals target.
    static unsigned digitsMatching(int coefficient, int sum, int target) {
        const int c = coefficient % 10;
        const int need = ((target - sum) % 10 + 10) % 10;
        if (inverseMod10[c] != 0) {
            return 1u << (need * inverseMod10[c] % 10);
        }
        unsigned mask = 0;
        for (int t = 0; t < 10; ++t) {
            if ((c * t) % 10 == need) {
                mask |= 1u << t;
            }
        }
        return mask;
    }

    // The sum row's cell of column ci, with the column's full sum.
    void settle(std::size_t ci, int sum) {
        const ColumnPlan& plan = m_plan[ci];
        const int digit = sum % 10;
        const int carry = sum / 10;
        switch (plan.sumCell) {
        case SumCell::Fixed:
            if (plan.sumValue == digit) {
                column(ci + 1, carry);
            }
            return;
        case SumCell::Known:
            if (m_digit[plan.sumValue] == digit) {
                column(ci + 1, carry);
            }
            return;
        case SumCell::Decides:
            if ((m_free & m_minimumMask[plan.sumValue] & (1u << digit)) != 0) {
                assign(plan.sumValue, digit);
                column(ci + 1, carry);
                unassign(plan.sumValue, digit);
            }
            return;
        }
    }

    void assign(int letter, int digit) {
        m_digit[letter] = digit;
        m_free &= ~(1u << digit);
        if ((++m_nodes & cancelPollMask) == 0 && m_cancel != nullptr &&
            m_cancel->load(std::memory_order_relaxed)) {
            m_cancelled = m_stopped = true;
        }
    }

    void unassign(int letter, int digit) {
        m_digit[letter] = -1;
        m_free |= 1u << digit;
    }

    void record() {
        if (m_stopped) {
            return;
        }
        const std::span<const int> digits(m_digit.data(),
                                          static_cast<std::size_t>(m_letterCount) + 1);
        if (!m_sink.take(digits)) {
            m_stopped = true;
        }
    }

    Plan m_plan;
    SolutionSink& m_sink;
    const std::atomic<bool>* m_cancel; // null: never cancelled
    int m_letterCount;
    std::array<int, maxLetters + 1> m_digit{}; // the branch's digit per letter, -1 = none
    std::array<unsigned, maxLetters + 1> m_minimumMask{}; // digits each letter may take at all
    unsigned m_free = 0x3FF;                              // digits no letter holds
    std::int64_t m_nodes = 0;                             // assignments made so far
    bool m_stopped = false;   // the sink wants no more solutions, or the search was cancelled
    bool m_cancelled = false; // the cancel flag was seen set
};

} // namespace

LetterMinima letterMinima(const PuzzleGrid& grid) {
    LetterMinima minimum{};
    for (int r = 0; r < grid.rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        if (row.charCount > 0 && row.leadingCell() < 0) {
            minimum[static_cast<std::size_t>(-row.leadingCell())] = 1;
        }
    }
    return minimum;
}

void searchSolutions(const PuzzleGrid& grid, std::span<const int> letterMinimum, SolutionSink& sink,
                     const SearchOptions& options, SearchStats& stats) {
    // The equation search is far quicker on most real puzzles, and its solutions are sorted
    // into the column search's order. A puzzle that keeps it busy (typically one with very
    // many solutions, which the column search meets almost without a dead end) goes to the
    // column search, which streams its solutions in order as it finds them.
    if (options.equationTrial > 0 && equationSearchApplies(grid)) {
        const DecidingOrder order = decidingOrder(grid);
        std::vector<std::uint32_t> keys;
        const EquationLimits limits{options.equationTrial, options.unorderedLimit, options.cancel};
        switch (equationSearch(grid, letterMinimum, order, keys, limits, stats.nodes)) {
        case EquationOutcome::Cancelled:
            stats.cancelled = true;
            return;
        case EquationOutcome::OverBudget:
            break;
        case EquationOutcome::Finished: {
            std::sort(keys.begin(), keys.end());
            std::array<int, maxLetters + 1> digits;
            digits.fill(-1);
            const std::span<int> letterDigit(digits.data(),
                                             static_cast<std::size_t>(grid.letterCount) + 1);
            for (std::uint32_t key : keys) {
                digitsFromOrderKey(key, order, letterDigit);
                if (!sink.take(letterDigit)) {
                    break;
                }
            }
            return;
        }
        }
    }
    Search(grid, letterMinimum, sink, options.cancel).run(stats);
}

} // namespace veltrum
