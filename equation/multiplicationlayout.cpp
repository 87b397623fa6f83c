// The long multiplication as printed: multiplicand; × multiplier; rule; the partial products
// (one per multiplier digit, none for one digit) and a rule; the product. Each partial product
// is the multiplicand times one digit of the multiplier, that digit being the very cell of the
// multiplier's row; the partial products, each shifted by its place, add up to the product.
#include "equationtext.h"
#include "layoutrows.h"
#include "readers.h"

#include <algorithm>

namespace veltrum::equation::detail {
namespace {

// Goes down the rows by index and stores word indexes in the puzzle's multiplication, which the
// equations and the printed rows are then built from.
void readRows(LayoutRowReader& rows, CompiledPuzzle& puzzle) {
    MultiplicationRows& layout = puzzle.multiplication;
    layout.multiplicand = rows.numberRow(0).word;
    // Tested before row 1 is read as a number. With a single line there is no row 1 to point at,
    // so the fault goes to row 0.
    if (rows.size() < 2 || rows.line(1).firstMark() == nullptr ||
        rows.line(1).firstMark()->kind != Char::Times) {
        rows.failAt(rows.size() < 2 ? 0 : 1, text::layoutMultiplierMissing);
    }
    layout.multiplier =
        rows.numberRow(1, marksOf(Char::Times), true, text::layoutMultiplierMissing).word;
    // The multiplier's length decides how many partial products the layout must have.
    const int digits = static_cast<int>(puzzle.words[layout.multiplier].cells.size());
    rows.expectRule(2);
    std::size_t next = 3;
    std::size_t end = next; // the second rule, or the end
    // Stops at the next rule or past the last row; the checks below tell the two apart by
    // comparing with the row count.
    while (end < rows.size() && !rows.isRuleAt(end)) {
        ++end;
    }
    const auto rowCount = end - next;
    const auto wanted = static_cast<std::size_t>(digits > 1 ? digits : 0);
    // A one-digit multiplier allows no second rule. Rows before such a rule are surplus partial
    // products; with none before it, the rule stands where the product belongs.
    if (digits == 1 && end < rows.size()) {
        rows.failAt(rowCount > 0 ? next : end,
                    rowCount > 0 ? text::layoutPartialExtra : text::layoutProductMissing);
    }
    if (digits > 1) {
        // Points at the first surplus row: with two multiplier digits, rows 3 and 4 are the
        // partial products and row 5 is at fault. If no rule follows, that row may be the product,
        // so the missing rule is named instead.
        if (rowCount > wanted) {
            rows.failAt(next + wanted,
                        end < rows.size() ? text::layoutPartialExtra : text::layoutRuleMissing);
        }
        if (rowCount < wanted) {
            // The end may lie past the last row, so the fault is held to a row that exists.
            rows.failAt(std::min(end, rows.size() - 1), text::layoutPartialMissing);
        }
        if (end == rows.size()) { // the partial products but no rule nor product
            rows.failPastEnd(text::layoutRuleMissing);
        }
        for (; next < end; ++next) {
            layout.partials.push_back(rows.numberRow(next).word);
        }
        ++next; // the second rule
    }
    if (next >= rows.size()) {
        rows.failPastEnd(text::layoutProductMissing);
    }
    if (rows.isRuleAt(next)) {
        rows.failAt(next, text::layoutProductMissing);
    }
    layout.product = rows.numberRow(next).word;
    if (next + 1 < rows.size()) {
        rows.failAt(next + 1, text::layoutExtraLine);
    }
}

// Each program is in postfix order and ends by subtracting the right side from the left. For 12 ×
// 34 there are three: 12 × 4 less the first partial product, 12 × 3 less the second, and the
// shifted sum less the product.
void deriveEquations(CompiledPuzzle& puzzle) {
    const MultiplicationRows rows = puzzle.multiplication;
    const auto push = [](int word) { return Instr{Op::Push, word}; };
    if (rows.partials.empty()) {
        Equation equation;
        equation.program = {push(rows.multiplicand),
                            push(rows.multiplier),
                            {Op::Mul, 0},
                            push(rows.product),
                            {Op::Sub, 0}};
        puzzle.equations.push_back(std::move(equation));
        return;
    }
    // A copy, since words are added to the puzzle in the loop and a reference into them might not
    // survive that.
    const std::vector<Cell> multiplier = puzzle.words[rows.multiplier].cells;
    Program sum;
    for (std::size_t place = 0; place < rows.partials.size(); ++place) {
        // The multiplier's own cell becomes a one-digit word, so the digit found here is the one
        // in the multiplier's row.
        const int digit = addDerivedWord(puzzle, {multiplier[place]});
        Equation equation;
        equation.program = {push(rows.multiplicand),
                            push(digit),
                            {Op::Mul, 0},
                            push(rows.partials[place]),
                            {Op::Sub, 0}};
        puzzle.equations.push_back(std::move(equation));

        // Cells run from the units up, so the zeros go in front: 36 at place 1 becomes the cells
        // 0, 6, 3, which is 360.
        std::vector<Cell> shifted(place, fixedDigitCell(0));
        const auto& partial = puzzle.words[rows.partials[place]].cells;
        shifted.insert(shifted.end(), partial.begin(), partial.end());
        // The partial product at place 0 needs no zeros, so its own word serves.
        sum.push_back(
            push(place == 0 ? rows.partials[0] : addDerivedWord(puzzle, std::move(shifted))));
        // Adding after each word but the first leaves one running total on the stack.
        if (place > 0) {
            sum.push_back({Op::Add, 0});
        }
    }
    sum.push_back(push(rows.product));
    sum.push_back({Op::Sub, 0});
    Equation total;
    total.program = std::move(sum);
    puzzle.equations.push_back(std::move(total));
}

// Right-aligned, each partial product shifted by its place, the multiplier led by ×.
void printRows(CompiledPuzzle& puzzle) {
    const MultiplicationRows& rows = puzzle.multiplication;
    // The shift is zero except for partial products, which pass their place.
    const auto number = [](int word, int shift = 0) {
        PrintedRow row;
        row.pieces.push_back({word, {}});
        row.shift = shift;
        return row;
    };
    puzzle.printed.push_back(number(rows.multiplicand));
    PrintedRow multiplier = number(rows.multiplier);
    multiplier.mark = text::times;
    puzzle.printed.push_back(std::move(multiplier));
    // An empty row stands where the layout has a rule.
    puzzle.printed.push_back({});
    if (!rows.partials.empty()) {
        for (std::size_t place = 0; place < rows.partials.size(); ++place) {
            puzzle.printed.push_back(number(rows.partials[place], static_cast<int>(place)));
        }
        puzzle.printed.push_back({});
    }
    puzzle.printed.push_back(number(rows.product));
}

} // namespace

// The rows must be read first: the other two steps use the word indexes stored then, and take an
// empty list of partial products to mean a one-digit multiplier.
void readLongMultiplication(const std::vector<ContentLine>& lines, WordBuilder& words,
                            CompiledPuzzle& puzzle) {
    LayoutRowReader rows(lines, words);
    readRows(rows, puzzle);
    deriveEquations(puzzle);
    printRows(puzzle);
}

} // namespace veltrum::equation::detail
