// Load problem (Button8) and save problem (Button9): the problem file format between the
// dialogs, the memos and the message box.
#pragma once

#include "files/problemfile.h"
#include "solverstate.h"
#include "windowoperations.h"

namespace veltrum {

// Puts a file read whole into the window in place of the last problem: empties the six memos,
// fills Memo1 and Memo5, releases the last solve's solutions (so no navigation shows them
// beside the new problem), scrolls Memo5 and Memo1 to their tops, disables Button10 and
// focuses Memo1. A file that was not read whole changes nothing: its message is shown and the
// memos keep what was typed. False on an error.
bool showProblemFile(const ProblemFileContent& content, SolverState& state,
                     WindowOperations& window);

// Load problem (Button8): OpenDialog1, then the file's problem lines to Memo1 and its
// annotation lines to Memo5. Failures are shown in a message box. False after a failure.
bool Button8Click(SolverState& state, WindowOperations& window);

// Save problem (Button9): SaveDialog1, then Memo5 as one comment block and Memo1's lines. An
// existing file is written over only when the user says so. A file that cannot be opened, or
// not be written whole, is reported in a message box and an existing file is then left as it
// was. False after a failure.
bool Button9Click(WindowOperations& window);

// Whether the command may write to `path`: true when no file of that name exists, else the
// user's answer to Question::ReplaceFile.
bool mayReplace(WindowOperations& window, const std::string& path);

} // namespace veltrum
