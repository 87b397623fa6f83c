// Equations that hold whatever the digits, told from their form.
#pragma once

#include "puzzlemodel.h"

namespace veltrum::equation::detail {

// Whether the program (sums, differences and products of words, no division) is 0 for every
// choice of digits: expanded as a polynomial in the words, every coefficient cancels, as in
// ABCDE × FGHIJ − FGHIJ × ABCDE or A × (B + C) − (A × B + A × C). Words with the same cells
// are the same variable; words of fixed digits are numbers. False when the program divides or
// its expansion grows too large to be worth working out: the search then checks it as usual.
bool vanishesIdentically(const CompiledPuzzle& puzzle, const Program& program);

} // namespace veltrum::equation::detail
