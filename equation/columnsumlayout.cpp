// The column addition and subtraction as printed: the numbers one a line, right-aligned, each
// after the first perhaps led by + or − (the last one is), a rule, and the sum. A row led by −
// is subtracted, every other row added: one equation of the search.
#include "equationtext.h"
#include "layoutrows.h"
#include "readers.h"

namespace veltrum::equation::detail {
namespace {

void readRows(LayoutRowReader& rows, CompiledPuzzle& puzzle) {
    ColumnSumRows& layout = puzzle.columnSum;
    std::size_t rule = 0;
    while (rule < rows.size() && !rows.isRuleAt(rule)) {
        ++rule;
    }
    const Char* first = rows.line(0).firstMark();
    if (first != nullptr && (first->kind == Char::Plus || first->kind == Char::Minus)) {
        fail(rows.line(0).number, first->column, text::columnSumSignFirst);
    }
    for (std::size_t i = 0; i < rule; ++i) {
        const NumberRow row = rows.numberRow(i, i == 0 ? 0 : marksOf(Char::Plus, Char::Minus));
        const char sign = row.mark == Char::Minus ? '-' : (row.mark == Char::Plus ? '+' : 0);
        layout.terms.push_back({row.word, sign});
    }
    if (rule + 1 >= rows.size()) {
        rows.failPastEnd(text::columnSumSumMissing);
    }
    if (rows.isRuleAt(rule + 1)) {
        rows.failAt(rule + 1, text::columnSumSumMissing);
    }
    layout.sum = rows.numberRow(rule + 1).word;
    if (rule + 2 < rows.size()) {
        rows.failAt(rule + 2, text::columnSumExtraLine);
    }
}

} // namespace

void readColumnSum(const std::vector<ContentLine>& lines, WordBuilder& words,
                   CompiledPuzzle& puzzle) {
    if (puzzle.rules.allowLeadingZero) {
        fail(0, 0, text::layoutLeadingZero);
    }
    LayoutRowReader rows(lines, words);
    readRows(rows, puzzle);
    const ColumnSumRows& layout = puzzle.columnSum;
    Equation equation;
    for (std::size_t i = 0; i < layout.terms.size(); ++i) {
        equation.program.push_back({Op::Push, layout.terms[i].word});
        if (i > 0) {
            equation.program.push_back({layout.terms[i].sign == '-' ? Op::Sub : Op::Add, 0});
        }
    }
    equation.program.push_back({Op::Push, layout.sum});
    equation.program.push_back({Op::Sub, 0});
    puzzle.equations.push_back(std::move(equation));

    for (const ColumnSumRows::Term& term : layout.terms) {
        PrintedRow row;
        row.pieces.push_back({term.word, {}});
        if (term.sign != 0) {
            row.mark = std::string(1, term.sign);
        }
        puzzle.printed.push_back(std::move(row));
    }
    puzzle.printed.push_back({});
    PrintedRow sum;
    sum.pieces.push_back({layout.sum, {}});
    puzzle.printed.push_back(std::move(sum));
}

} // namespace veltrum::equation::detail
