// The two status lines of a solve: what the result memo shows and the report copies.
#pragma once

#include "solver/engine.h"

#include <cstddef>
#include <string>
#include <vector>

namespace veltrum {

// The first status line for a number of solutions: none, unique, or "n 個の解があります。".
std::string solutionCountLine(std::size_t solutionCount);

// The number of solutions kept, then the reader's verdict (empty when it accepted the lines)
// or, when memory ran out while recording, why no solution was kept. Not for a result with a
// conversion error, which is shown as an error box instead.
std::vector<std::string> solveStatusLines(const SolveResult& result);

} // namespace veltrum
