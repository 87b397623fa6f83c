/*
 * Sets up, clears and closes the window. FormCreate builds on resetSolver, which also clears the
 * grid and solvedProblem; Button2Click empties the memos and list itself and leaves those two
 * alone.
 */
#include "windowcommands.h"

#include "buttonstates.h"
#include "solvecommand.h"

namespace veltrum {
namespace {

constexpr Memo allMemos[] = {Memo::Memo1, Memo::Memo2, Memo::Memo3,
                             Memo::Memo4, Memo::Memo5, Memo::Memo6};

} // namespace

void FormCreate(SolverState& state, WindowOperations& window) {
    resetSolver(state, window);
    // resetSolver spares Memo1 and Memo5, so they are emptied here.
    window.setMemoText(Memo::Memo1, {});
    window.setMemoText(Memo::Memo5, {});
    window.selectOutputMode(WriteMode::Append);
    applyButtonStates(window, ButtonSituation::Startup);
}

void Button2Click(SolverState& state, WindowOperations& window) {
    for (Memo memo : allMemos) {
        window.setMemoText(memo, {});
    }
    state.solutions.releaseSolutions();
    window.focusMemo(Memo::Memo1);
    window.selectOutputMode(WriteMode::Append);
    // Button4 to Button7 are not touched by this situation.
    applyButtonStates(window, ButtonSituation::Cleared);
}

void Button3Click(SolverState& state, WindowOperations& window) {
    state.solutions.releaseSolutions();
    window.closeWindow();
}

void Exit1Click(WindowOperations& window) {
    window.closeWindow();
}

} // namespace veltrum
