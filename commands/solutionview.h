// The solution on view (Memo2, Memo4, Memo6) and the four navigation commands.
#pragma once

#include "solverstate.h"
#include "windowoperations.h"

namespace veltrum {

// Pre: the list has a current record. Lays it out as a column addition in Memo2, its number in
// Memo4, the count in Memo6, and sets Button4 .. Button7 by its position.
void showCurrentSolution(const SolverState& state, WindowOperations& window);

void Button4Click(SolverState& state, WindowOperations& window); // first
void Button5Click(SolverState& state, WindowOperations& window); // previous
void Button6Click(SolverState& state, WindowOperations& window); // next
void Button7Click(SolverState& state, WindowOperations& window); // last

} // namespace veltrum
