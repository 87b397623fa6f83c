/*
 * Runs a postfix program on a stack of values and reports only the sign of the result, or that a
 * division has no whole quotient. evaluateExact first tries 128-bit integers; when a value does
 * not fit, it starts again from the first instruction with big numbers. The two evaluators must
 * therefore treat every operator alike. Both build a word's value from its cells and the given
 * digits, and change neither the puzzle nor the digits.
 */
#include "exactvalue.h"

#include "bignumber.h"

#include <optional>
#include <vector>

namespace veltrum::equation::detail {
namespace {

using Int = __int128;

// A fixed cell carries its digit in itself; any other cell is the index of an unknown in digits.
int digitOf(Cell cell, std::span<const int> digits) {
    return isFixed(cell) ? fixedDigit(cell) : digits[static_cast<std::size_t>(cell)];
}

// Cells are stored lowest place first, so they are walked backwards: cells 3, 2, 1 in base 10 give
// 1, 12, 123. On false the value is not usable.
bool wordValue(const Word& word, int base, std::span<const int> digits, Int& value) {
    value = 0;
    for (auto cell = word.cells.rbegin(); cell != word.cells.rend(); ++cell) {
        if (__builtin_mul_overflow(value, static_cast<Int>(base), &value) ||
            __builtin_add_overflow(value, static_cast<Int>(digitOf(*cell, digits)), &value)) {
            return false;
        }
    }
    return true;
}

// Nothing when a value leaves the 128-bit range.
std::optional<ExactValue> evaluateSmall(const CompiledPuzzle& puzzle, const Program& program,
                                        std::span<const int> digits) {
    Int stack[64];
    std::vector<Int> spill; // programs longer than the fixed stack: rare
    Int* top = stack;
    // A program never holds more values at once than it has instructions, so this size is enough
    // and the loop needs no bound check.
    if (program.size() > std::size(stack)) {
        spill.resize(program.size());
        top = spill.data();
    }
    Int* const bottom = top;
    for (const Instr& instr : program) {
        if (instr.op == Op::Push) {
            if (!wordValue(puzzle.words[static_cast<std::size_t>(instr.word)], puzzle.rules.base,
                           digits, *top)) {
                return std::nullopt;
            }
            ++top;
            continue;
        }
        // top points at the first free slot. The right operand is popped and the result overwrites
        // the left one, so each operator shortens the stack by one.
        const Int right = *--top;
        Int& left = top[-1];
        bool overflow = false;
        switch (instr.op) {
        case Op::Add:
            overflow = __builtin_add_overflow(left, right, &left);
            break;
        case Op::Sub:
            overflow = __builtin_sub_overflow(left, right, &left);
            break;
        case Op::Mul:
            overflow = __builtin_mul_overflow(left, right, &left);
            break;
        case Op::Div:
            // The test for 0 has to come first, since a remainder by 0 is not defined. 7 ÷ 2
            // leaves 1, and that makes the whole program Undefined.
            if (right == 0 || left % right != 0) {
                return ExactValue::Undefined;
            }
            if (right == -1) { // the one quotient that can leave the range
                overflow = __builtin_sub_overflow(Int{0}, left, &left);
                break;
            }
            left /= right;
            break;
        case Op::Push:
            break;
        }
        // After an overflow the slot holds a wrapped number, so the run is given up as a whole and
        // not continued.
        if (overflow) {
            return std::nullopt;
        }
    }
    // A well-formed program leaves one value, at the bottom. For a program built as left − right,
    // Zero means that the equation holds.
    return bottom[0] == 0 ? ExactValue::Zero
                          : (bottom[0] < 0 ? ExactValue::Negative : ExactValue::Positive);
}

ExactValue evaluateBig(const CompiledPuzzle& puzzle, const Program& program,
                       std::span<const int> digits) {
    // The same stack machine as evaluateSmall, but with no range to leave, so it always comes to
    // an answer.
    std::vector<BigNumber> stack;
    stack.reserve(program.size());
    for (const Instr& instr : program) {
        if (instr.op == Op::Push) {
            BigNumber value = 0;
            const auto& cells = puzzle.words[static_cast<std::size_t>(instr.word)].cells;
            for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
                value *= puzzle.rules.base;
                value += digitOf(*cell, digits);
            }
            stack.push_back(std::move(value));
            continue;
        }
        BigNumber right = std::move(stack.back());
        stack.pop_back();
        BigNumber& left = stack.back();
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
        case Op::Div:
            // For both evaluators to agree, false has to mean what evaluateSmall rejects: a
            // divisor of 0 or a remainder.
            if (!divideExactly(left, right)) {
                return ExactValue::Undefined;
            }
            break;
        case Op::Push:
            break;
        }
    }
    const BigNumber& value = stack.front();
    return value == 0 ? ExactValue::Zero
                      : (value < 0 ? ExactValue::Negative : ExactValue::Positive);
}

} // namespace

ExactValue evaluateExact(const CompiledPuzzle& puzzle, const Program& program,
                         std::span<const int> digits) {
    // Undefined is an answer too and is returned as it is; only an empty result leads to the
    // second run.
    if (const auto small = evaluateSmall(puzzle, program, digits)) {
        return *small;
    }
    return evaluateBig(puzzle, program, digits);
}

} // namespace veltrum::equation::detail
