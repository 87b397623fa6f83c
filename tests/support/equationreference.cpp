/*
 * Finds the solutions of an equation puzzle by plain enumeration and arithmetic.
 * enumerateEquationSolutions gives digits to the unknowns in every permitted way and passes each
 * full assignment to `solves`, which picks the check for the puzzle's form. referenceSolutions
 * collects what that yields, except for long divisions, where divisionSolutions runs through
 * divisors, quotient digits and remainders and writes the resulting rows into the cells. The
 * checks share wordValue, which reads a word as a GMP integer, so they cannot overflow.
 */
#include "equationreference.h"

#include "equation/puzzlemodel.h"

#include <gmpxx.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace veltrum::testing {
namespace {

using equation::Assignment;
using equation::detail::CompiledPuzzle;
using equation::detail::Op;
using equation::detail::Program;

// Cells are stored lowest place first, so the walk goes backwards and multiplies up from the top
// digit. In base 10 the cells {7, 0, 1} give 1, then 10, then 107. A cell is either a fixed digit
// or an index into `digits`.
mpz_class wordValue(const CompiledPuzzle& puzzle, int word, const Assignment& digits) {
    mpz_class value = 0;
    const auto& cells = puzzle.words[static_cast<std::size_t>(word)].cells;
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        value *= puzzle.rules.base;
        value += equation::detail::isFixed(*cell) ? equation::detail::fixedDigit(*cell)
                                                  : digits[static_cast<std::size_t>(*cell)];
    }
    return value;
}

// Nothing for a division by 0 or one with a remainder.
std::optional<mpz_class> evaluate(const CompiledPuzzle& puzzle, const Program& program,
                                  const Assignment& digits) {
    // The program is in postfix order: a word pushes its value, an operator replaces the top two
    // values by its result. It must leave one value at the end, and each operator must find two
    // waiting.
    std::vector<mpz_class> stack;
    for (const auto& instr : program) {
        if (instr.op == Op::Push) {
            stack.push_back(wordValue(puzzle, instr.word, digits));
            continue;
        }
        // The right operand was pushed last, so it comes off first; the order matters for Sub and
        // Div. `left` refers to the new top of the stack, so the result is written in place.
        const mpz_class right = stack.back();
        stack.pop_back();
        mpz_class& left = stack.back();
        switch (instr.op) {
        case Op::Add:
            left += right;
            break;
        case Op::Sub:
            left -= right;
            break;
        case Op::Mul:
            left *= right;
            break;
        case Op::Div: {
            if (right == 0) {
                return std::nullopt;
            }
            // GMP's division drops the fraction, so multiplying back reveals a remainder: 7 / 2
            // gives 3, and 3 * 2 is not 7. This works for negative values too.
            const mpz_class quotient = left / right;
            if (quotient * right != left) {
                return std::nullopt;
            }
            left = quotient;
            break;
        }
        // The loop has already dealt with Push and moved on, so this case is not reached; it
        // completes the switch.
        case Op::Push:
            break;
        }
    }
    return stack.back();
}

int cellDigit(equation::detail::Cell cell, const Assignment& digits) {
    return equation::detail::isFixed(cell) ? equation::detail::fixedDigit(cell)
                                           : digits[static_cast<std::size_t>(cell)];
}

bool solvesEquations(const CompiledPuzzle& puzzle, const Assignment& digits) {
    for (const auto& source : puzzle.sourceEquations) {
        const auto left = evaluate(puzzle, source.left, digits);
        const auto right = evaluate(puzzle, source.right, digits);
        // A side without a value fails the equation, even if the other side has none either. The
        // || stops before an empty optional is read.
        if (!left || !right || *left != *right) {
            return false;
        }
    }
    return true;
}

// Each partial product is the multiplicand times its digit of the multiplier; shifted by their
// places they add up to the product.
bool solvesMultiplication(const CompiledPuzzle& puzzle, const Assignment& digits) {
    const auto& rows = puzzle.multiplication;
    const mpz_class multiplicand = wordValue(puzzle, rows.multiplicand, digits);
    const mpz_class product = wordValue(puzzle, rows.product, digits);
    // A layout without partial products has just the product to check.
    if (rows.partials.empty()) {
        return multiplicand * wordValue(puzzle, rows.multiplier, digits) == product;
    }
    const auto& multiplierCells = puzzle.words[static_cast<std::size_t>(rows.multiplier)].cells;
    mpz_class sum = 0;
    mpz_class place = 1;
    for (std::size_t i = 0; i < rows.partials.size(); ++i) {
        const mpz_class partial = wordValue(puzzle, rows.partials[i], digits);
        // Partial i belongs to the multiplier's cell i, both counted from the lowest place, so the
        // multiplier needs at least as many cells as there are partials. For 12 * 34 the partials
        // are 48 and 36, and 48 * 1 + 36 * 10 = 408.
        if (multiplicand * cellDigit(multiplierCells[i], digits) != partial) {
            return false;
        }
        sum += partial * place;
        place *= puzzle.rules.base;
    }
    return sum == product;
}

// The long division of the dividend by the divisor, done as a pupil does it, against every
// row: the quotient, each product under its digit, each rest with its digits brought down.
bool solvesDivision(const CompiledPuzzle& puzzle, const Assignment& digits) {
    const auto& rows = puzzle.division;
    const int base = puzzle.rules.base;
    const mpz_class divisor = wordValue(puzzle, rows.divisor, digits);
    // Refused before the loop below divides by it.
    if (divisor == 0) {
        return false;
    }
    const auto& dividend = puzzle.words[static_cast<std::size_t>(rows.dividend)].cells;
    const auto places =
        static_cast<int>(puzzle.words[static_cast<std::size_t>(rows.quotient)].cells.size());
    mpz_class quotient = 0;
    mpz_class working = 0; // the dividend's digits above the quotient's
    // Takes in the dividend's leading digits, those with no quotient digit above them. For 1234 /
    // 12 = 102 the quotient has three places, so `working` starts as 1. The test compares j before
    // lowering it, so the unsigned index does not wrap even when places is 0.
    for (std::size_t j = dividend.size(); j-- > static_cast<std::size_t>(places);) {
        working = working * base + cellDigit(dividend[j], digits);
    }
    std::size_t step = 0;
    for (int j = places - 1; j >= 0; --j) {
        working = working * base + cellDigit(dividend[static_cast<std::size_t>(j)], digits);
        const mpz_class digit = working / divisor;
        // A digit of base or more means that the quotient needs more places than its row has: 500
        // / 4 in two places would start with 50 / 4 = 12.
        if (digit >= base) {
            return false;
        }
        quotient = quotient * base + digit;
        // A zero digit has no product row. The digit brought down stays in `working` for the next
        // place.
        if (digit == 0) {
            continue;
        }
        // A digit other than 0 needs the next step to stand at exactly this place. The size is
        // tested first, because step may already be past the last row.
        if (step == rows.steps.size() || rows.steps[step].position != j) {
            return false;
        }
        const auto& at = rows.steps[step++];
        if (wordValue(puzzle, at.product, digits) != divisor * digit) {
            return false;
        }
        working -= divisor * digit;
        // A rest row also shows the digits brought down as far as the next product's place, or to
        // the end after the last product. In 1234 / 12 the first product leaves 0; the next
        // product stands at place 0, so 3 and 4 come down and the row reads 34.
        const int next = step < rows.steps.size() ? rows.steps[step].position : 0;
        // Worked out on a copy, because the outer loop brings the same digits down into `working`
        // again.
        mpz_class rest = working;
        for (int k = j - 1; k >= next; --k) {
            rest = rest * base + cellDigit(dividend[static_cast<std::size_t>(k)], digits);
        }
        if (wordValue(puzzle, at.rest, digits) != rest) {
            return false;
        }
    }
    // A step left over means a product row under a quotient digit of 0, so it is a failure even if
    // the quotient matches.
    return step == rows.steps.size() && quotient == wordValue(puzzle, rows.quotient, digits);
}

bool solvesColumnSum(const CompiledPuzzle& puzzle, const Assignment& digits) {
    // The running total may drop below zero on the way, as in 5 - 7 + 4 = 2, which the signed
    // integer allows.
    mpz_class total = 0;
    for (const auto& term : puzzle.columnSum.terms) {
        const mpz_class value = wordValue(puzzle, term.word, digits);
        total += term.sign == '-' ? -value : value;
    }
    return total == wordValue(puzzle, puzzle.columnSum.sum, digits);
}

// The checks take the digits as given. That symbols differ and that leading digits are not 0 is up
// to the code that builds the assignment.
bool solves(const CompiledPuzzle& puzzle, const Assignment& digits) {
    switch (puzzle.form) {
    case equation::PuzzleForm::Equations:
        return solvesEquations(puzzle, digits);
    case equation::PuzzleForm::LongMultiplication:
        return solvesMultiplication(puzzle, digits);
    case equation::PuzzleForm::LongDivision:
        return solvesDivision(puzzle, digits);
    case equation::PuzzleForm::ColumnSum:
        return solvesColumnSum(puzzle, digits);
    }
    return false;
}

} // namespace

// Returns how many full assignments were tried, not how many were solutions. onSolution returns
// false to end the enumeration, and the assignment it gets is overwritten afterwards, so it has to
// copy what it wants to keep.
std::uint64_t
enumerateEquationSolutions(const equation::Puzzle& puzzle,
                           const std::function<bool(const equation::Assignment&)>& onSolution) {
    const CompiledPuzzle& body = puzzle.body();
    // Symbols take the indices from 0 to symbolCount - 1 and hidden cells follow them; the test
    // for a symbol below relies on that order.
    const auto unknowns = static_cast<std::size_t>(body.symbolCount + body.hiddenCount);
    // The leading-zero rule, from the written words themselves.
    std::vector<int> lowest(unknowns, 0);
    // The top digit of a word is its last cell. An unknown standing there starts at 1 instead of
    // 0, and then keeps that bound wherever else it occurs.
    if (!body.rules.allowLeadingZero) {
        for (int w = 0; w < body.writtenWordCount; ++w) {
            const auto head = body.words[static_cast<std::size_t>(w)].cells.back();
            if (!equation::detail::isFixed(head)) {
                lowest[static_cast<std::size_t>(head)] = 1;
            }
        }
    }
    Assignment digits(unknowns, 0);
    std::uint64_t tried = 0;
    bool stopped = false;
    // `used` has bit d set when an earlier symbol holds digit d, so the base may be at most 64. It
    // is passed by value, so going back a level frees the digits with no undo step.
    std::function<void(std::size_t, std::uint64_t)> assign = [&](std::size_t u,
                                                                 std::uint64_t used) {
        if (stopped) {
            return;
        }
        if (u == unknowns) {
            ++tried;
            if (solves(body, digits) && !onSolution(digits)) {
                stopped = true;
            }
            return;
        }
        const bool symbol = u < static_cast<std::size_t>(body.symbolCount);
        // Digits rise from the lowest allowed one, with the first unknown changing slowest.
        // Testing `stopped` here lets each open level of the recursion end at once.
        for (int d = lowest[u]; d < body.rules.base && !stopped; ++d) {
            // Just symbols have to differ from one another; a hidden cell may repeat a digit in
            // use. With used = 0b101, digits 0 and 2 are passed over for a symbol.
            if (symbol && ((used >> d) & 1) != 0) {
                continue;
            }
            digits[u] = static_cast<std::uint8_t>(d);
            assign(u + 1, symbol ? used | (1ULL << d) : used);
        }
    };
    assign(0, 0);
    return tried;
}

namespace {

// The rows' values of a long division by divisor and quotient (and remainder): each row's
// digits go into its cells, which must take them (fixed digits, symbols, the rows' lengths).
class DivisionFill {
public:
    // Keeps a reference to the puzzle, which must outlive this object.
    explicit DivisionFill(const CompiledPuzzle& puzzle)
        : m_puzzle(puzzle), m_base(static_cast<std::uint64_t>(puzzle.rules.base)) {}

    // The assignment that writes these values into the rows, if one does.
    std::optional<Assignment> fill(const std::vector<std::pair<int, std::uint64_t>>& rows) const {
        // Each call starts from a blank assignment, so nothing carries over between calls.
        // Unknowns outside the given rows stay 0, which means a call with some of the rows is good
        // for its yes or no alone.
        Assignment digits(static_cast<std::size_t>(m_puzzle.symbolCount + m_puzzle.hiddenCount), 0);
        // Needed beside the digits because 0 is a real digit and cannot mark an unknown as still
        // open.
        std::vector<bool> set(digits.size(), false);
        for (const auto& [word, value] : rows) {
            const auto& cells = m_puzzle.words[static_cast<std::size_t>(word)].cells;
            std::uint64_t rest = value;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // The lowest digit comes off first, matching the order of the cells: 107 gives 7,
                // 0, 1.
                const auto digit = static_cast<int>(rest % m_base);
                rest /= m_base;
                // A value shorter than its row shows up as a 0 in the top cell. A row of one cell
                // may hold 0, which a division without remainder needs.
                if (i + 1 == cells.size() && i > 0 && digit == 0) {
                    return std::nullopt; // a leading zero
                }
                const auto cell = cells[i];
                if (equation::detail::isFixed(cell)) {
                    if (equation::detail::fixedDigit(cell) != digit) {
                        return std::nullopt;
                    }
                    continue;
                }
                const auto u = static_cast<std::size_t>(cell);
                // An unknown that occurs more than once must receive the same digit each time.
                if (set[u] && digits[u] != digit) {
                    return std::nullopt;
                }
                set[u] = true;
                digits[u] = static_cast<std::uint8_t>(digit);
            }
            // Digits remain when the value does not fit: 123 in two cells leaves 1.
            if (rest != 0) {
                return std::nullopt; // longer than its row
            }
        }
        // Different symbols must hold different digits. Hidden cells are left out of this test.
        std::uint64_t used = 0;
        for (int s = 0; s < m_puzzle.symbolCount; ++s) {
            if (!set[static_cast<std::size_t>(s)]) {
                continue; // in rows still to come
            }
            const std::uint64_t bit = 1ULL << digits[static_cast<std::size_t>(s)];
            if ((used & bit) != 0) {
                return std::nullopt;
            }
            used |= bit;
        }
        return digits;
    }

private:
    const CompiledPuzzle& m_puzzle;
    std::uint64_t m_base;
};

// The next choice of one digit per product row, the last row's fastest; false after the last.
bool nextChoice(std::vector<std::size_t>& choice,
                const std::vector<std::vector<std::uint64_t>>& digits) {
    // Counts like an odometer: with lists of 2 and 3 digits the choices run 0 0, 0 1, 0 2, 1 0, 1
    // 1, 1 2. Each list must have an entry, since index 0 is taken as valid. After the last choice
    // all indices are back at 0.
    for (std::size_t i = choice.size(); i-- > 0;) {
        if (++choice[i] < digits[i].size()) {
            return true;
        }
        choice[i] = 0;
    }
    return false;
}

// Plain 64-bit arithmetic that does not detect overflow, so the result has to fit: in base 10 the
// exponent may go up to 19.
std::uint64_t power(std::uint64_t base, std::size_t exponent) {
    std::uint64_t value = 1;
    for (std::size_t i = 0; i < exponent; ++i) {
        value *= base;
    }
    return value;
}

// Every divisor of its row's length, every quotient digit for each product row, every
// remainder below the divisor: the long division worked out in plain integers, its rows
// written into the layout's cells.
std::vector<Assignment> divisionSolutions(const CompiledPuzzle& puzzle) {
    const auto& rows = puzzle.division;
    const auto base = static_cast<std::uint64_t>(puzzle.rules.base);
    const auto length = [&](int word) {
        return puzzle.words[static_cast<std::size_t>(word)].cells.size();
    };
    // Together with `beyond` this gives the values a row can show: three cells in base 10 take 100
    // up to, but not including, 1000. A single cell also takes 0, so the divisor loop below raises
    // its start to 1.
    const auto lowest = [&](int word) {
        return length(word) == 1 ? 0 : power(base, length(word) - 1);
    };
    const auto beyond = [&](int word) { return power(base, length(word)); };
    const DivisionFill filler(puzzle);
    std::vector<Assignment> solutions;
    for (std::uint64_t divisor = std::max<std::uint64_t>(lowest(rows.divisor), 1);
         divisor < beyond(rows.divisor); ++divisor) {
        // Trying the divisor alone drops those that clash with fixed digits or repeated symbols
        // before the inner loops start.
        if (!filler.fill({{rows.divisor, divisor}})) {
            continue;
        }
        // Each product row's quotient digits: those whose product with the divisor it takes.
        std::vector<std::vector<std::uint64_t>> digits(rows.steps.size());
        for (std::size_t i = 0; i < rows.steps.size(); ++i) {
            // Starts at 1 because a quotient digit of 0 has no product row. For divisor 12 and a
            // product row of two free cells 1 to 8 fit, up to 96; 9 gives 108, which is too long.
            for (std::uint64_t digit = 1; digit < base; ++digit) {
                if (filler.fill(
                        {{rows.divisor, divisor}, {rows.steps[i].product, divisor * digit}})) {
                    digits[i].push_back(digit);
                }
            }
        }
        // Every quotient of those digits, 0 where no product row stands.
        std::vector<std::size_t> choice(rows.steps.size(), 0);
        // A product row that takes no digit rules the divisor out, and nextChoice and the lookup
        // below need a first entry in each list.
        bool more =
            std::all_of(digits.begin(), digits.end(), [](const auto& d) { return !d.empty(); });
        for (; more; more = nextChoice(choice, digits)) {
            std::uint64_t quotient = 0;
            std::vector<std::pair<int, std::uint64_t>> values = {{rows.divisor, divisor}};
            for (std::size_t i = 0; i < rows.steps.size(); ++i) {
                const std::uint64_t digit = digits[i][choice[i]];
                // The digit goes to its step's place, and places without a step stay 0: digits 1
                // and 2 at positions 2 and 0 make 102.
                quotient += digit * power(base, static_cast<std::size_t>(rows.steps[i].position));
                values.emplace_back(rows.steps[i].product, divisor * digit);
            }
            values.emplace_back(rows.quotient, quotient);
            // The digits were tested one product at a time. Filling the divisor, the products and
            // the quotient together also finds clashes between those rows.
            if (quotient < lowest(rows.quotient) || !filler.fill(values)) {
                continue;
            }
            for (std::uint64_t remainder = 0; remainder < divisor; ++remainder) {
                const std::uint64_t dividend = divisor * quotient + remainder;
                // The dividend grows with the remainder, so one that is too small is passed over
                // and one that is too large ends the loop.
                if (dividend < lowest(rows.dividend)) {
                    continue;
                }
                if (dividend >= beyond(rows.dividend)) {
                    break;
                }
                // The last rest is the remainder itself, so it can be tested before the other rows
                // are worked out.
                if (!filler.fill({{rows.steps.back().rest, remainder}})) {
                    continue; // not what the remainder's row takes
                }
                // Each rest: the dividend's digits down to the next product's place, less the
                // products so far, each at its place.
                auto all = values;
                all.emplace_back(rows.dividend, dividend);
                for (std::size_t i = 0; i < rows.steps.size(); ++i) {
                    const auto next = static_cast<std::size_t>(
                        i + 1 < rows.steps.size() ? rows.steps[i + 1].position : 0);
                    const std::uint64_t scale = power(base, next);
                    // `done` is the quotient with the digits below this step set to 0. For 1234 /
                    // 12 = 102 the first step has position 2 and the next has 0, so done = 100,
                    // scale = 1 and the rest is 1234 - 1200 = 34. Positions must fall from step to
                    // step; then divisor * done is a multiple of scale and the last division is
                    // exact.
                    const std::uint64_t done =
                        quotient / power(base, static_cast<std::size_t>(rows.steps[i].position)) *
                        power(base, static_cast<std::size_t>(rows.steps[i].position));
                    all.emplace_back(rows.steps[i].rest, dividend / scale - divisor * done / scale);
                }
                // The filled cells go through the digit-by-digit check as well, so a solution has
                // to pass two separate ways of working it out.
                if (auto filled = filler.fill(all); filled && solvesDivision(puzzle, *filled)) {
                    solutions.push_back(std::move(*filled));
                }
            }
        }
    }
    // Solutions are found in order of divisor, quotient and remainder, which need not be the order
    // of their digits; sorting makes the result independent of the way they were found.
    std::sort(solutions.begin(), solutions.end());
    return solutions;
}

} // namespace

// Long division is treated apart because its hidden cells would each multiply the assignments to
// try by up to the base, while the divisor, quotient and remainder already fix its rows.
std::vector<equation::Assignment> referenceSolutions(const equation::Puzzle& puzzle) {
    if (puzzle.form() == equation::PuzzleForm::LongDivision) {
        return divisionSolutions(puzzle.body());
    }
    std::vector<equation::Assignment> solutions;
    // The callback returns true each time, so the enumeration runs to its end, and its count of
    // tries is not needed here.
    enumerateEquationSolutions(puzzle, [&](const equation::Assignment& digits) {
        solutions.push_back(digits);
        return true;
    });
    return solutions;
}

} // namespace veltrum::testing
