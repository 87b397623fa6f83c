// The solve command: reset -> read -> search -> record -> report.
//
// resetSolver drops the previous solve (list, grid cells, solution view, result memo); the
// engine (solvePuzzle) reads Memo1's lines into the grid, or leaves its verdict in
// parseMessage, and searches an accepted puzzle for every solution; the command buttons come
// back; the two status lines go to Memo3; the first solution, if any, is shown.
#pragma once

#include "solverstate.h"
#include "windowoperations.h"

namespace veltrum {

// Drops the previous solve: Memo2/3/4/6 emptied, the list released and the
// grid cleared. Memo1, Memo5, the words, parseMessage and the buttons stay.
void resetSolver(SolverState& state, WindowOperations& window);

// Solve (Button1). When the solutions do not fit in memory, Memo3 says only that and Button10
// stays off: no count is claimed and no report can be saved. A ConversionError from the reader
// passes out of it, after the command buttons have been enabled again; Memo3 then stays empty.
void Button1Click(SolverState& state, WindowOperations& window);

} // namespace veltrum
