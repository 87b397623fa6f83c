#include "columnsearch.h"

#include "linearsearch.h"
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

// Search::m_digit holds the plain digits 0 .. 9 after the letters, from this index on, so that
// a cell's digit is one load whether the cell holds a letter or a plain digit.
constexpr int firstPlainDigit = maxLetters + 1;

struct Term {
    std::int8_t letter;
    std::int8_t coefficient; // how often the letter stands in the column's addend cells
};

// One column of the addition, reduced to what the search needs.
struct ColumnPlan {
    // Entering the column needs something beyond the sum of its addend cells: the columns ran
    // out, the rest is known (tailKnown), or the equation starts here (equationStart).
    bool special = false;
    bool past = false;           // one past the last column: the sum must leave no carry
    bool decidesLetters = false; // some letter is first met here
    // Where the sum cell's digit is found when it does not decide a letter: a letter number,
    // or firstPlainDigit + the plain digit (see Search::m_digit).
    std::int8_t sumDigitAt = 0;
    int constant = 0; // sum of the plain digits in the addend cells
    int knownCount = 0;
    std::array<Term, maxLetters> known; // letters decided in earlier columns
    std::array<Term, maxLetters> fresh; // letters decided here, in the order of their cells
    int freshCount = 0;
    SumCell sumCell = SumCell::Fixed;
    int sumValue = 0; // the plain digit, or the letter number
    // The last fresh letter can be solved from the column digit when the sum cell's digit is
    // known before it is chosen (not when the sum cell is itself a fresh letter of here).
    bool solveLastFresh = false;

    // What is left of the whole addition from this column on, as one linear equation: with
    // the carry into the column, carry + boundConstant + sum of boundWeight[L] * digit(L)
    // must come to 0. It is kept only for the last columns, where the weights fit comfortably
    // in 64 bits (inEquation). Its value over the decided letters is carried from column to
    // column: once a column is settled it is ten times the next column's value, so only the
    // first of these columns sums it letter by letter (over decidedTerms).
    bool inEquation = false;
    bool equationStart = false;
    // Bounding the equation over the undecided letters cuts branches that cannot succeed.
    // Which letters are undecided on entering a column is fixed, so the least and most they
    // can add are too.
    bool bounded = false;
    std::int64_t entryLow = 0;
    std::int64_t entryHigh = 0;
    std::int64_t boundConstant = 0;
    std::array<std::int64_t, maxLetters + 1> boundWeight{};
    std::array<std::pair<std::int8_t, std::int64_t>, maxLetters> decidedTerms{};
    int decidedTermCount = 0;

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
            plan[ci + 1].equationStart = true;
            return;
        }
        equation.prependColumn(grid, static_cast<int>(ci) + 1);
        ColumnPlan& column = plan[ci];
        column.inEquation = true;
        column.boundConstant = equation.constant;
        column.boundWeight = equation.weight;
    }
    plan[0].equationStart = true;
}

void addTails(const PuzzleGrid& grid, Plan& plan) {
    // The last column in which some letter is decided; every column after it has a known tail.
    std::size_t lastDeciding = 0;
    bool anyLetter = false;
    for (std::size_t ci = 0; ci < plan.size(); ++ci) {
        if (plan[ci].decidesLetters) {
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
        column.decidesLetters = column.freshCount > 0 || column.sumCell == SumCell::Decides;
        column.sumDigitAt = static_cast<std::int8_t>(
            column.sumCell == SumCell::Fixed ? firstPlainDigit + column.sumValue : column.sumValue);
    }
    addBounds(grid, plan);
    addTails(grid, plan);
    for (ColumnPlan& column : plan) {
        column.special = column.equationStart || column.tailKnown;
    }
    ColumnPlan past;
    past.special = past.past = true;
    plan.push_back(past);
    return plan;
}

// Multiplicative inverses modulo 10 of the coefficients that have one; 0 = none.
constexpr std::array<int, 10> inverseMod10{0, 1, 0, 7, 0, 0, 0, 3, 0, 9};

// The digits t for which (coefficient * t) mod 10 equals need.
unsigned digitsMatching(int coefficient, int need) {
    const int c = coefficient % 10;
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

// How the digits a level may try are found.
enum class Pick : std::uint8_t {
    Any,      // every free digit the letter allows
    Solved,   // the last fresh letter of a column: only digits that give the column digit
    ColumnSum // the sum cell's letter: the column digit itself
};

// What follows once a level's letter has its digit.
enum class Then : std::uint8_t {
    NextLevel,  // the column's next letter
    Settle,     // the column digit must equal the sum cell's digit; then the next column
    NextColumn, // the column is settled already
};

// One letter to decide, in the order the search decides them: a column's fresh letters in the
// order of their cells, then its sum cell's letter if that is first met there.
struct Level {
    std::int8_t letter = 0;
    std::int8_t coefficient = 0; // in the column's addend cells; 0 for the sum cell's letter
    Pick pick = Pick::Any;
    Then then = Then::NextLevel;
    std::int8_t sumDigitAt = 0; // the column's sum cell, as in ColumnPlan
    bool checked = false;       // the letter's digit must keep the equation reachable
    std::uint16_t column = 0;
    unsigned allowed = 0x3FF; // digits the letter may take at all
    // The letter's weight in its column's equation (0 outside it), and, when `checked`, the
    // least and most that the letters still undecided after it can add.
    std::int64_t weight = 0;
    std::int64_t lowAfter = 0;
    std::int64_t highAfter = 0;
    // Pick::Solved: the digits t with (coefficient * t) mod 10 == need, by need.
    std::array<unsigned, 10> matching{};
};

using Levels = std::vector<Level>;

// Lays the letters' decisions out one after the other and fills in the columns' fixed bounds.
Levels compileLevels(Plan& plan, std::span<const unsigned> allowed) {
    // Least and most that letter can contribute with weight w, digits from its minimum to 9.
    const auto lowest = [&](int letter, std::int64_t w) {
        return w > 0 ? w * std::countr_zero(allowed[letter]) : w * 9;
    };
    const auto highest = [&](int letter, std::int64_t w) {
        return w > 0 ? w * 9 : w * std::countr_zero(allowed[letter]);
    };
    Levels levels;
    std::array<bool, maxLetters + 1> decided{};
    for (ColumnPlan& column : plan) {
        if (column.past) {
            break;
        }
        const auto& weight = column.boundWeight;
        std::int64_t low = 0;
        std::int64_t high = 0;
        for (int letter = 1; letter <= maxLetters; ++letter) {
            if (weight[letter] == 0) {
                continue;
            }
            if (decided[letter]) {
                column.decidedTerms[column.decidedTermCount++] = {static_cast<std::int8_t>(letter),
                                                                  weight[letter]};
            } else {
                low += lowest(letter, weight[letter]);
                high += highest(letter, weight[letter]);
            }
        }
        // With no letter left in the equation it can only say what the column digits say.
        column.bounded = column.inEquation && std::any_of(weight.begin(), weight.end(),
                                                          [](std::int64_t w) { return w != 0; });
        column.entryLow = low;
        column.entryHigh = high;
        const auto index = static_cast<std::uint16_t>(&column - plan.data());
        for (int k = 0; k < column.freshCount; ++k) {
            const Term term = column.fresh[k];
            Level level;
            level.letter = term.letter;
            level.coefficient = term.coefficient;
            level.column = index;
            level.sumDigitAt = column.sumDigitAt;
            level.allowed = allowed[term.letter];
            level.weight = weight[term.letter];
            level.checked = column.bounded;
            low -= lowest(term.letter, level.weight);
            high -= highest(term.letter, level.weight);
            level.lowAfter = low;
            level.highAfter = high;
            const bool last = k + 1 == column.freshCount;
            if (last && column.solveLastFresh) {
                level.pick = Pick::Solved;
                for (int need = 0; need < 10; ++need) {
                    level.matching[need] = digitsMatching(term.coefficient, need);
                }
                level.then = Then::NextColumn;
            } else if (!last || column.sumCell == SumCell::Decides) {
                level.then = Then::NextLevel;
            } else {
                level.then = Then::Settle;
            }
            decided[term.letter] = true;
            levels.push_back(level);
        }
        if (column.sumCell == SumCell::Decides) {
            Level level;
            level.letter = static_cast<std::int8_t>(column.sumValue);
            level.pick = Pick::ColumnSum;
            level.then = Then::NextColumn;
            level.column = index;
            level.allowed = allowed[column.sumValue];
            level.weight = weight[column.sumValue];
            decided[column.sumValue] = true;
            levels.push_back(level);
        }
    }
    return levels;
}

// A column's sum, at most 13 addends of 9 and a carry, split into the column digit and the
// carry out by one look-up.
struct DigitAndCarry {
    std::uint8_t digit;
    std::uint8_t carry;
};
constexpr int maxColumnSum = (maxRows - 1) * 9 + (maxRows - 1);
constexpr auto digitAndCarry = [] {
    std::array<DigitAndCarry, maxColumnSum + 1> table{};
    for (int sum = 0; sum <= maxColumnSum; ++sum) {
        table[static_cast<std::size_t>(sum)] = {static_cast<std::uint8_t>(sum % 10),
                                                static_cast<std::uint8_t>(sum / 10)};
    }
    return table;
}();

// The cancel flag is read once every 4096 assignments: a few microseconds apart.
constexpr std::int64_t cancelPollMask = 4095;

// A depth-first search over the levels, as a loop with a stack of its own: a level's frame
// holds the digits it has still to try, and the column sum and equation value it was entered
// with.
class Search {
public:
    Search(const PuzzleGrid& grid, std::span<const int> letterMinimum, SolutionSink& sink,
           const std::atomic<bool>* cancel)
        : m_plan(compilePlan(grid)), m_sink(sink), m_cancel(cancel),
          m_letterCount(grid.letterCount) {
        m_digit.fill(-1);
        for (int digit = 0; digit < 10; ++digit) {
            m_digit[firstPlainDigit + digit] = digit;
        }
        std::array<unsigned, maxLetters + 1> allowed;
        allowed.fill(0x3FF);
        for (int letter = 1; letter <= m_letterCount; ++letter) {
            allowed[letter] =
                0x3FFu & ~((1u << letterMinimum[static_cast<std::size_t>(letter)]) - 1);
        }
        m_levels = compileLevels(m_plan, allowed);
    }

    void run(SearchStats& stats) {
        // The equation's value is only worth carrying along when some column is checked
        // against it: a bounded one, or the first with a known tail (the search goes no
        // further).
        const auto tail = std::find_if(m_plan.begin(), m_plan.end(),
                                       [](const ColumnPlan& c) { return c.tailKnown; });
        const bool useEquation = (tail != m_plan.end() && tail->inEquation) ||
                                 std::any_of(m_plan.begin(), m_plan.end(),
                                             [](const ColumnPlan& c) { return c.bounded; });
        if (useEquation) {
            search<true>();
        } else {
            search<false>();
        }
        stats.nodes += m_nodes;
        stats.cancelled = stats.cancelled || m_cancelled;
    }

private:
    struct Frame {
        unsigned free;       // digits no letter holds on entering the level
        unsigned candidates; // digits not tried yet
        int sum;             // the column's sum so far (with the carry into it)
        std::int64_t value;  // the column equation's value over the decided letters
    };

    // A letter's digit in m_digit is only ever read once the letter is decided on the current
    // branch, so going back needs no undoing: the frame below still holds its free digits.
    template <bool UseEquation> void search() {
        std::array<Frame, maxLetters + 1> frames;
        if (!enter<UseEquation>(0, 0, 0, frames[0])) {
            return;
        }
        const Level* const levels = m_levels.data();
        frames[0].free = 0x3FF;
        frames[0].candidates = candidates(levels[0], frames[0].free, frames[0].sum);
        std::size_t depth = 0;
        std::int64_t nodes = 0;
        for (;;) {
            Frame& frame = frames[depth];
            if (frame.candidates == 0) {
                if (depth == 0) {
                    break;
                }
                --depth;
                continue;
            }
            const Level& level = levels[depth];
            const int t = std::countr_zero(frame.candidates);
            frame.candidates &= frame.candidates - 1;
            std::int64_t value = 0;
            if constexpr (UseEquation) {
                value = frame.value + level.weight * t;
                if (level.checked && (value + level.lowAfter > 0 || value + level.highAfter < 0)) {
                    continue;
                }
            }
            m_digit[level.letter] = t;
            if ((++nodes & cancelPollMask) == 0 && cancelRequested()) {
                break;
            }
            const int sum = frame.sum + level.coefficient * t;
            Frame& next = frames[depth + 1];
            bool deeper = false;
            switch (level.then) {
            case Then::NextLevel:
                next.sum = sum;
                next.value = value;
                deeper = true;
                break;
            case Then::Settle: {
                const DigitAndCarry split = digitAndCarry[static_cast<std::size_t>(sum)];
                deeper = split.digit == m_digit[level.sumDigitAt] &&
                         enter<UseEquation>(level.column + 1u, split.carry, value / 10, next);
                break;
            }
            case Then::NextColumn:
                deeper = enter<UseEquation>(level.column + 1u,
                                            digitAndCarry[static_cast<std::size_t>(sum)].carry,
                                            value / 10, next);
                break;
            }
            if (deeper) {
                ++depth;
                next.free = frame.free & ~(1u << t);
                next.candidates = candidates(levels[depth], next.free, next.sum);
            } else if (m_stopped) { // the sink asked to stop: no digit more is tried
                break;
            }
        }
        m_nodes += nodes;
    }

    // The digits the level may try, given the free digits and the column's sum so far.
    unsigned candidates(const Level& level, unsigned free, int sum) const {
        free &= level.allowed;
        switch (level.pick) {
        case Pick::Any:
            break;
        case Pick::Solved: {
            const int need = (m_digit[level.sumDigitAt] + 10 -
                              digitAndCarry[static_cast<std::size_t>(sum)].digit);
            return free & level.matching[need >= 10 ? need - 10 : need];
        }
        case Pick::ColumnSum:
            return free & (1u << digitAndCarry[static_cast<std::size_t>(sum)].digit);
        }
        return free;
    }

    // Enters column ci with the carry into it and, in the equation's columns, the equation's
    // value over the decided letters (carry included), and settles the columns that decide no
    // letter. True when a column deciding a letter was reached: `next` then holds its start.
    // Records a solution when the columns run out or the rest is known and adds up.
    template <bool UseEquation>
    [[gnu::always_inline]] bool enter(std::size_t ci, int carry, std::int64_t value, Frame& next) {
        for (;; ++ci) {
            const ColumnPlan& plan = m_plan[ci];
            if (plan.special) {
                if (plan.past) {
                    if (carry == 0) {
                        record();
                    }
                    return false;
                }
                if (UseEquation && plan.equationStart) {
                    value = carry + plan.boundConstant;
                    for (int i = 0; i < plan.decidedTermCount; ++i) {
                        value += plan.decidedTerms[i].second * m_digit[plan.decidedTerms[i].first];
                    }
                }
                if (plan.tailKnown) {
                    if (UseEquation && plan.inEquation ? value == 0 : tailRest(plan, carry) == 0) {
                        record();
                    }
                    return false;
                }
            }
            if (UseEquation && plan.bounded &&
                (value + plan.entryLow > 0 || value + plan.entryHigh < 0)) {
                return false;
            }
            int sum = carry + plan.constant;
            for (int i = 0; i < plan.knownCount; ++i) {
                sum += plan.known[i].coefficient * m_digit[plan.known[i].letter];
            }
            if (plan.decidesLetters) {
                next.sum = sum;
                next.value = value;
                return true;
            }
            const DigitAndCarry split = digitAndCarry[static_cast<std::size_t>(sum)];
            if (split.digit != m_digit[plan.sumDigitAt]) {
                return false;
            }
            carry = split.carry;
            value /= 10;
        }
    }

    __int128 tailRest(const ColumnPlan& plan, int carry) const {
        __int128 rest = carry + plan.tailConstant;
        for (int i = 0; i < plan.tailTermCount; ++i) {
            rest += plan.tailTerms[i].second * m_digit[plan.tailTerms[i].first];
        }
        return rest;
    }

    bool cancelRequested() {
        m_cancelled = m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed);
        return m_cancelled;
    }

    void record() {
        const std::span<const int> digits(m_digit.data(),
                                          static_cast<std::size_t>(m_letterCount) + 1);
        if (!m_sink.take(digits)) {
            m_stopped = true;
        }
    }

    Plan m_plan; // the columns, and one past the last
    Levels m_levels;
    SolutionSink& m_sink;
    const std::atomic<bool>* m_cancel; // null: never cancelled
    int m_letterCount;
    // The digit of each letter decided on the current branch (the others hold leftovers), then
    // the plain digits 0 .. 9.
    std::array<int, firstPlainDigit + 10> m_digit{};
    std::int64_t m_nodes = 0; // assignments made so far
    bool m_stopped = false;   // the sink wants no more solutions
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
    // The linear search is far quicker on most real puzzles, and its solutions are sorted
    // into the column search's order. A puzzle that keeps it busy (typically one with very
    // many solutions, which the column search meets almost without a dead end) goes to the
    // column search, which streams its solutions in order as it finds them.
    if (options.linearTrial > 0 && linearSearchApplies(grid)) {
        const DecidingOrder order = decidingOrder(grid);
        std::vector<std::uint32_t> keys;
        const LinearSearchLimits limits{options.linearTrial, options.unorderedLimit,
                                        options.cancel};
        switch (linearSearch(grid, letterMinimum, order, keys, limits, stats.nodes)) {
        case LinearSearchOutcome::Cancelled:
            stats.cancelled = true;
            return;
        case LinearSearchOutcome::OverBudget:
            break;
        case LinearSearchOutcome::Finished: {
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
