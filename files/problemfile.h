// Problem files: load (Button8) and save (Button9) of the problem and annotation memos.
#pragma once

#include "solver/windowoperations.h"

namespace veltrum {

// Load problem (Button8): OpenDialog1, then the file's problem lines to Memo1 and its
// annotation lines to Memo5. Failures are shown in a message box.
void Button8Click(WindowOperations& window);

// Save problem (Button9): SaveDialog1, then Memo5 as one comment block and Memo1's lines.
void Button9Click(WindowOperations& window);

} // namespace veltrum
