#include "columnsearch.h"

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
};

using Plan = std::vector<ColumnPlan>;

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
        column.solveLastFresh =
            column.freshCount > 0 &&
            (column.sumCell == SumCell::Fixed ||
             (column.sumCell == SumCell::Known && !freshHere[column.sumValue]));
    }
    return plan;
}

// Multiplicative inverses modulo 10 of the coefficients that have one; 0 = none.
constexpr std::array<int, 10> inverseMod10{0, 1, 0, 7, 0, 0, 0, 3, 0, 9};

class Search {
public:
    Search(const PuzzleGrid& grid, const LetterTables& tables, SolutionSink& sink)
        : m_plan(compilePlan(grid)), m_sink(sink), m_letterCount(grid.letterCount) {
        m_digit.fill(-1);
        m_minimumMask.fill(0x3FF);
        for (int letter = 1; letter <= m_letterCount; ++letter) {
            m_minimumMask[letter] = 0x3FFu & ~((1u << tables.letterMinimum[letter]) - 1);
        }
        for (int d = 0; d < 10; ++d) {
            if (grid.digitFree[d]) {
                m_free |= 1u << d;
            }
        }
    }

    void run() { column(0, 0); }

private:
    // Enters column ci with the carry from the column before.
    void column(std::size_t ci, int carry) {
        if (ci == m_plan.size()) {
            if (carry == 0) {
                record();
            }
            return;
        }
        const ColumnPlan& plan = m_plan[ci];
        int sum = carry + plan.constant;
        for (int i = 0; i < plan.knownCount; ++i) {
            sum += plan.known[i].coefficient * m_digit[plan.known[i].letter];
        }
        choose(ci, 0, sum);
    }

    // Tries the digits of the column's fresh letter k, then the ones after it.
    void choose(std::size_t ci, int k, int sum) {
        const ColumnPlan& plan = m_plan[ci];
        if (k == plan.freshCount) {
            settle(ci, sum);
            return;
        }
        const Term term = plan.fresh[k];
        unsigned candidates = m_free & m_minimumMask[term.letter];
        if (k + 1 == plan.freshCount && plan.solveLastFresh) {
            const int target = plan.sumCell == SumCell::Fixed ? plan.sumValue
                                                              : m_digit[plan.sumValue];
            candidates &= digitsMatching(term.coefficient, sum, target);
            while (candidates != 0) {
                const int t = std::countr_zero(candidates);
                candidates &= candidates - 1;
                const int total = sum + term.coefficient * t;
                assign(term.letter, t);
                column(ci + 1, total / 10);
                unassign(term.letter, t);
            }
            return;
        }
        while (candidates != 0) {
            const int t = std::countr_zero(candidates);
            candidates &= candidates - 1;
            assign(term.letter, t);
            choose(ci, k + 1, sum + term.coefficient * t);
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
    }

    void unassign(int letter, int digit) {
        m_digit[letter] = -1;
        m_free |= 1u << digit;
    }

    void record() {
        if (!m_stopped && !m_sink.take(std::span<const int>(m_digit.data(),
                                                            static_cast<std::size_t>(m_letterCount) + 1))) {
            m_stopped = true;
        }
    }

    Plan m_plan;
    SolutionSink& m_sink;
    int m_letterCount;
    std::array<int, maxLetters + 1> m_digit{};         // the branch's digit per letter, -1 = none
    std::array<unsigned, maxLetters + 1> m_minimumMask{}; // digits each letter may take at all
    unsigned m_free = 0;                               // digits no letter holds
    bool m_stopped = false;
};

class ListSink : public SolutionSink {
public:
    explicit ListSink(SolutionList& list) : m_list(list) {}
    bool take(std::span<const int> letterDigit) override {
        m_list.recordSolution(letterDigit);
        return true;
    }

private:
    SolutionList& m_list;
};

} // namespace

void markLeadingLetters(const PuzzleGrid& grid, LetterTables& tables) {
    std::fill(tables.letterMinimum.begin(), tables.letterMinimum.end(), 0);
    for (int r = 0; r < grid.rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        if (row.charCount > 0 && row.leadingCell() < 0) {
            tables.letterMinimum[static_cast<std::size_t>(-row.leadingCell())] = 1;
        }
    }
}

void searchSolutions(const PuzzleGrid& grid, const LetterTables& tables, SolutionSink& sink) {
    Search(grid, tables, sink).run();
}

void startSearch(const PuzzleGrid& grid, const LetterTables& tables, SolutionList& solutions) {
    solutions.solutionCount = 0;
    ListSink sink(solutions);
    searchSolutions(grid, tables, sink);
}

} // namespace veltrum
