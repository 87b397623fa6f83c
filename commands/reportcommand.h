// Save result (Button10): the result report of the last solve, written to a file.
#pragma once

#include "files/bytesink.h"
#include "solverstate.h"
#include "windowoperations.h"

namespace veltrum {

// The report with its memos read from the window.
bool writeReport(const SolverState& state, const WindowOperations& window, ByteSink& out);

// Save result (Button10): SaveDialog1, then the report appended or written over the file as
// RadioGroup1 says. When Memo1 no longer holds the lines that were solved, the user is first
// asked whether to save the report anyway; an existing file is written over only when the user
// says so (an append asks nothing). Changes nothing in the window or the state. A file that
// cannot be opened, or not be written whole, is reported in a message box; an overwritten file
// is then left as it was and an append is taken back. False after a failure.
bool Button10Click(const SolverState& state, WindowOperations& window);

} // namespace veltrum
