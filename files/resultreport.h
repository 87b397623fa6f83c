// The result report (Button10): the problem, the status lines and every solution.
#pragma once

#include "solver/solverstate.h"
#include "solver/windowoperations.h"

namespace veltrum {

// Save result (Button10): SaveDialog1, then the report appended or written over the file as
// RadioGroup1 says. Changes nothing in the window or the state.
void Button10Click(const SolverState& state, WindowOperations& window);

} // namespace veltrum
