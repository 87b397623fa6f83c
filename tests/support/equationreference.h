// The plain way to solve an equation puzzle: every assignment of digits, in the order of
// solutions, each checked exactly with GMP against the puzzle as written. Slow on purpose.
#pragma once

#include "equation/engine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace veltrum::testing {

// Calls onSolution for every solution in order; stops when it returns false. Gives the number
// of assignments tried.
std::uint64_t
enumerateEquationSolutions(const equation::Puzzle& puzzle,
                           const std::function<bool(const equation::Assignment&)>& onSolution);

std::vector<equation::Assignment> referenceSolutions(const equation::Puzzle& puzzle);

} // namespace veltrum::testing
