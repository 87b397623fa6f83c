#include "equationreference.h"

#include "equation/puzzlemodel.h"

#include <gmpxx.h>

#include <optional>

namespace veltrum::testing {
namespace {

using equation::Assignment;
using equation::detail::CompiledPuzzle;
using equation::detail::Op;
using equation::detail::Program;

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
    std::vector<mpz_class> stack;
    for (const auto& instr : program) {
        if (instr.op == Op::Push) {
            stack.push_back(wordValue(puzzle, instr.word, digits));
            continue;
        }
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
            const mpz_class quotient = left / right;
            if (quotient * right != left) {
                return std::nullopt;
            }
            left = quotient;
            break;
        }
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
    if (rows.partials.empty()) {
        return multiplicand * wordValue(puzzle, rows.multiplier, digits) == product;
    }
    const auto& multiplierCells = puzzle.words[static_cast<std::size_t>(rows.multiplier)].cells;
    mpz_class sum = 0;
    mpz_class place = 1;
    for (std::size_t i = 0; i < rows.partials.size(); ++i) {
        const mpz_class partial = wordValue(puzzle, rows.partials[i], digits);
        if (multiplicand * cellDigit(multiplierCells[i], digits) != partial) {
            return false;
        }
        sum += partial * place;
        place *= puzzle.rules.base;
    }
    return sum == product;
}

bool solves(const CompiledPuzzle& puzzle, const Assignment& digits) {
    switch (puzzle.form) {
    case equation::PuzzleForm::Equations:
        return solvesEquations(puzzle, digits);
    case equation::PuzzleForm::LongMultiplication:
        return solvesMultiplication(puzzle, digits);
    }
    return false;
}

} // namespace

std::uint64_t
enumerateEquationSolutions(const equation::Puzzle& puzzle,
                           const std::function<bool(const equation::Assignment&)>& onSolution) {
    const CompiledPuzzle& body = puzzle.body();
    const auto unknowns = static_cast<std::size_t>(body.symbolCount + body.hiddenCount);
    // The leading-zero rule, from the written words themselves.
    std::vector<int> lowest(unknowns, 0);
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
        for (int d = lowest[u]; d < body.rules.base && !stopped; ++d) {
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

std::vector<equation::Assignment> referenceSolutions(const equation::Puzzle& puzzle) {
    std::vector<equation::Assignment> solutions;
    enumerateEquationSolutions(puzzle, [&](const equation::Assignment& digits) {
        solutions.push_back(digits);
        return true;
    });
    return solutions;
}

} // namespace veltrum::testing
