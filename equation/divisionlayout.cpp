// The long division as printed: the quotient, its last digit over the dividend's last digit;
// perhaps a rule; divisor ) dividend; then for each quotient digit that is not 0, from the
// left, the product of the divisor and that digit ending under it, a rule, and what is left
// with the next digits of the dividend brought down, ending under the next product's end or,
// the last of them, under the dividend's end: the remainder.
//
// Columns are those of the text: a double-byte character is two wide. A digit column is one
// of the dividend's digits; a product belongs to the quotient digit above its last digit.
//
// Every row is an equation of the search: each product is the divisor times its quotient
// digit (the very cell of the quotient row); each rest is the row above it less the product,
// shifted by the digits brought down, plus those digits; a quotient digit without a product
// is 0; and each subtraction leaves less than the divisor, the remainder included.
#include "equationtext.h"
#include "layoutrows.h"
#include "readers.h"

namespace veltrum::equation::detail {
namespace {

struct ReadStep {
    NumberRow product;
    NumberRow rest;
    std::size_t productLine = 0;
    std::size_t restLine = 0;
};

struct ReadRows {
    NumberRow quotient;
    NumberRow divisor;
    NumberRow dividend;
    std::vector<ReadStep> steps;
};

bool holds(const ContentLine& line, Char::Kind kind) {
    for (const Char& c : line.chars) {
        if (c.kind == kind) {
            return true;
        }
    }
    return false;
}

ReadRows readRows(LayoutRowReader& rows) {
    ReadRows read;
    if (holds(rows.line(0), Char::Close)) {
        rows.failAt(0, text::divisionQuotientMissing);
    }
    read.quotient = rows.numberRow(0);
    std::size_t next = rows.isRuleAt(1) ? 2 : 1;
    if (next >= rows.size()) {
        rows.failPastEnd(text::divisionDivisorMissing);
    }
    std::tie(read.divisor, read.dividend) =
        rows.numberPair(next, Char::Close, text::divisionDivisorMissing);
    for (++next; next < rows.size();) {
        ReadStep step;
        if (rows.isRuleAt(next)) {
            rows.failAt(next, text::layoutProductMissing);
        }
        step.productLine = next;
        step.product = rows.numberRow(next++);
        rows.expectRule(next++);
        if (next >= rows.size()) {
            rows.failPastEnd(text::divisionRemainderMissing);
        }
        if (rows.isRuleAt(next)) {
            rows.failAt(next, text::divisionRemainderMissing);
        }
        step.restLine = next;
        step.rest = rows.numberRow(next++);
        read.steps.push_back(std::move(step));
    }
    if (read.steps.empty()) {
        rows.failPastEnd(text::layoutProductMissing);
    }
    return read;
}

[[noreturn]] void failAtDigit(const LayoutRowReader& rows, std::size_t line, const Char* digit,
                              std::string_view message) {
    fail(rows.line(line).number, digit->column, message);
}

// Which quotient digit each product belongs to, from the columns; checks the columns of
// every row and that the products are those of the quotient's digits that are not 0.
std::vector<int> positionsOf(const LayoutRowReader& rows, const ReadRows& read,
                             const CompiledPuzzle& puzzle) {
    const auto& dividend = read.dividend.digits;
    const auto& quotient = read.quotient.digits;
    const auto positionEndingAt = [&](int right) {
        for (std::size_t i = 0; i < dividend.size(); ++i) {
            const Char* digit = dividend[dividend.size() - 1 - i];
            if (digit->place + digit->width == right) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    if (read.quotient.right != read.dividend.right) {
        failAtDigit(rows, 0, quotient.back(), text::divisionQuotientNotOverDividend);
    }
    if (quotient.size() > dividend.size()) {
        failAtDigit(rows, 0, quotient.front(), text::divisionQuotientTooLong);
    }
    const auto quotientDigits = static_cast<int>(quotient.size());
    std::vector<int> positions;
    for (const ReadStep& step : read.steps) {
        const int position = positionEndingAt(step.product.right);
        if (position < 0 || position >= quotientDigits) {
            failAtDigit(rows, step.productLine, step.product.digits.back(),
                        text::divisionProductNotUnderQuotient);
        }
        if (!positions.empty() && position >= positions.back()) { // a digit's second product
            rows.failAt(step.productLine, text::divisionProductExtra);
        }
        positions.push_back(position);
    }
    for (std::size_t i = 0; i < read.steps.size(); ++i) {
        const ReadStep& step = read.steps[i];
        const bool last = i + 1 == read.steps.size();
        const int right = last ? read.dividend.right : read.steps[i + 1].product.right;
        if (step.rest.right != right) {
            failAtDigit(rows, step.restLine, step.rest.digits.back(),
                        last ? text::divisionRemainderNotAligned : text::divisionRestNotAligned);
        }
    }
    const auto& quotientCells = puzzle.words[static_cast<std::size_t>(read.quotient.word)].cells;
    std::size_t step = 0;
    for (int position = quotientDigits - 1; position >= 0; --position) {
        const bool hasProduct = step < positions.size() && positions[step] == position;
        const Cell cell = quotientCells[static_cast<std::size_t>(position)];
        const ReadStep* productRow = hasProduct ? &read.steps[step] : nullptr;
        if (hasProduct) {
            ++step;
            const auto& productCells =
                puzzle.words[static_cast<std::size_t>(productRow->product.word)].cells;
            const bool zeroProduct = productCells.size() == 1 && isFixed(productCells[0]) &&
                                     fixedDigit(productCells[0]) == 0;
            if ((isFixed(cell) && fixedDigit(cell) == 0) || zeroProduct) {
                rows.failAt(productRow->productLine, text::divisionProductExtra);
            }
        } else if (position == quotientDigits - 1 || (isFixed(cell) && fixedDigit(cell) != 0)) {
            failAtDigit(rows, 0, quotient[quotient.size() - 1 - static_cast<std::size_t>(position)],
                        text::divisionProductMissing);
        }
    }
    return positions;
}

Instr push(int word) {
    return {Op::Push, word};
}

// The word shifted up by `places` digits (0 below it).
int shifted(CompiledPuzzle& puzzle, int word, int places) {
    if (places == 0) {
        return word;
    }
    std::vector<Cell> cells(static_cast<std::size_t>(places), fixedDigitCell(0));
    const auto& of = puzzle.words[static_cast<std::size_t>(word)].cells;
    cells.insert(cells.end(), of.begin(), of.end());
    return addDerivedWord(puzzle, std::move(cells));
}

// The dividend's digits from position `low` up to (not including) `high`.
int dividendDigits(CompiledPuzzle& puzzle, int low, int high) {
    const auto& cells = puzzle.words[static_cast<std::size_t>(puzzle.division.dividend)].cells;
    return addDerivedWord(puzzle, std::vector<Cell>(cells.begin() + low, cells.begin() + high));
}

void addEquation(CompiledPuzzle& puzzle, Program program, bool below = false) {
    Equation equation;
    equation.program = std::move(program);
    equation.below = below;
    puzzle.equations.push_back(std::move(equation));
}

void deriveEquations(CompiledPuzzle& puzzle) {
    const DivisionRows rows = puzzle.division;
    const std::vector<Cell> quotient = puzzle.words[static_cast<std::size_t>(rows.quotient)].cells;
    const auto dividendLength =
        static_cast<int>(puzzle.words[static_cast<std::size_t>(rows.dividend)].cells.size());
    std::size_t step = 0;
    for (int position = static_cast<int>(quotient.size()) - 1; position >= 0; --position) {
        const Cell digit = quotient[static_cast<std::size_t>(position)];
        if (step < rows.steps.size() && rows.steps[step].position == position) {
            ++step;
        } else if (!isFixed(digit)) {
            addEquation(puzzle, {push(addDerivedWord(puzzle, {digit}))}); // the digit is 0
        }
    }
    for (std::size_t i = 0; i < rows.steps.size(); ++i) {
        const DivisionRows::Step& at = rows.steps[i];
        const int digit = addDerivedWord(puzzle, {quotient[static_cast<std::size_t>(at.position)]});
        addEquation(
            puzzle,
            {push(rows.divisor), push(digit), {Op::Mul, 0}, push(at.product), {Op::Sub, 0}});
        const int above =
            i == 0 ? dividendDigits(puzzle, at.position, dividendLength) : rows.steps[i - 1].rest;
        const bool last = i + 1 == rows.steps.size();
        const int next = last ? 0 : rows.steps[i + 1].position;
        const int brought = at.position - next;
        Program rest = {push(shifted(puzzle, above, brought))};
        if (brought > 0) {
            rest.push_back(push(dividendDigits(puzzle, next, at.position)));
            rest.push_back({Op::Add, 0});
        }
        rest.push_back(push(shifted(puzzle, at.product, brought)));
        rest.push_back({Op::Sub, 0});
        rest.push_back(push(at.rest));
        rest.push_back({Op::Sub, 0});
        addEquation(puzzle, std::move(rest));
        if (last) {
            addEquation(puzzle, {push(at.rest), push(rows.divisor), {Op::Sub, 0}}, true);
        } else {
            addEquation(
                puzzle,
                {push(above), push(at.product), {Op::Sub, 0}, push(rows.divisor), {Op::Sub, 0}},
                true);
        }
    }
}

// One column a digit: the quotient over the dividend, each product under its quotient digit
// with its rule, each rest under the next product's end.
void printRows(CompiledPuzzle& puzzle) {
    const DivisionRows& rows = puzzle.division;
    const auto wordLength = [&](int word) {
        return static_cast<int>(puzzle.words[static_cast<std::size_t>(word)].cells.size());
    };
    const auto number = [](int word, int shift) {
        PrintedRow row;
        row.pieces.push_back({word, {}});
        row.shift = shift;
        return row;
    };
    const auto rule = [](int width, int shift) {
        PrintedRow row;
        row.ruleWidth = width;
        row.shift = shift;
        return row;
    };
    auto& printed = puzzle.printed;
    printed.push_back(number(rows.quotient, 0));
    printed.push_back(rule(wordLength(rows.dividend), 0));
    PrintedRow divisorRow;
    divisorRow.pieces = {{rows.divisor, {}}, {-1, " ) "}, {rows.dividend, {}}};
    printed.push_back(std::move(divisorRow));
    for (std::size_t i = 0; i < rows.steps.size(); ++i) {
        const DivisionRows::Step& at = rows.steps[i];
        printed.push_back(number(at.product, at.position));
        printed.push_back(rule(wordLength(at.product), at.position));
        printed.push_back(
            number(at.rest, i + 1 < rows.steps.size() ? rows.steps[i + 1].position : 0));
    }
}

} // namespace

void readLongDivision(const std::vector<ContentLine>& lines, WordBuilder& words,
                      CompiledPuzzle& puzzle) {
    if (puzzle.rules.allowLeadingZero) {
        fail(0, 0, text::layoutLeadingZero);
    }
    LayoutRowReader rows(lines, words);
    const ReadRows read = readRows(rows);
    const std::vector<int> positions = positionsOf(rows, read, puzzle);
    DivisionRows& division = puzzle.division;
    division.quotient = read.quotient.word;
    division.divisor = read.divisor.word;
    division.dividend = read.dividend.word;
    for (std::size_t i = 0; i < read.steps.size(); ++i) {
        division.steps.push_back(
            {read.steps[i].product.word, positions[i], read.steps[i].rest.word});
    }
    deriveEquations(puzzle);
    printRows(puzzle);
}

} // namespace veltrum::equation::detail
