// Exact evaluation of an equation's program once all its digits are known.
#pragma once

#include "puzzlemodel.h"

#include <span>

namespace veltrum::equation::detail {

enum class ExactValue {
    Zero,
    Negative,
    Positive,
    Undefined, // a division by 0 or one that leaves a remainder
};

// Pre: every unknown of the program's words has its digit in digits (indexed by unknown).
// Works in 128-bit integers and falls back to big numbers (bignumber.h) only when a value outgrows
// them.
ExactValue evaluateExact(const CompiledPuzzle& puzzle, const Program& program,
                         std::span<const int> digits);

} // namespace veltrum::equation::detail
