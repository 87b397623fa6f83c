// Load problem (Button8) and save problem (Button9): the problem file format between the
// dialogs, the memos and the message box.
#pragma once

#include "files/problemfile.h"
#include "windowoperations.h"

namespace veltrum {

// Puts a loaded file into the window: empties the six memos, fills Memo1 and Memo5; then, on
// success, scrolls Memo5 and Memo1 to their tops, disables Button10 and focuses Memo1. On an
// error the lines read stay and the message is shown instead. False on an error.
bool showProblemFile(const ProblemFileContent& content, WindowOperations& window);

// Load problem (Button8): OpenDialog1, then the file's problem lines to Memo1 and its
// annotation lines to Memo5. Failures are shown in a message box. False after a failure.
bool Button8Click(WindowOperations& window);

// Save problem (Button9): SaveDialog1, then Memo5 as one comment block and Memo1's lines.
// A file that cannot be opened, or not be written whole, is reported in a message box and an
// existing file is then left as it was. False after a failure.
bool Button9Click(WindowOperations& window);

} // namespace veltrum
