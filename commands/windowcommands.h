// The window's own commands: its initial state, clear and exit.
#pragma once

#include "solverstate.h"
#include "windowoperations.h"

namespace veltrum {

// Initial state: memos empty, "追加" selected, only Button1, 2, 3, 8 and 9 enabled.
void FormCreate(SolverState& state, WindowOperations& window);

// Clear (Button2): all memos emptied, the list released, focus to Memo1, "追加" selected,
// Button10 off. The other buttons and the grid stay.
void Button2Click(SolverState& state, WindowOperations& window);

// Exit (Button3): releases the list, then closes the window.
void Button3Click(SolverState& state, WindowOperations& window);

// Exit menu item and the close button: closes the window.
void Exit1Click(WindowOperations& window);

} // namespace veltrum
