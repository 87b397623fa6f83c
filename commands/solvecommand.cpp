#include "solvecommand.h"

#include "buttonstates.h"
#include "files/solvestatus.h"
#include "memolines.h"
#include "solutionview.h"
#include "solver/engine.h"

#include <utility>
#include <vector>

namespace veltrum {

void resetSolver(SolverState& state, WindowOperations& window) {
    for (Memo memo : {Memo::Memo2, Memo::Memo3, Memo::Memo4, Memo::Memo6}) {
        window.setMemoText(memo, {});
    }
    state.solutions.releaseSolutions();
    state.grid.clearGrid();
    state.solvedProblem.clear();
}

void Button1Click(SolverState& state, WindowOperations& window) {
    resetSolver(state, window);
    applyButtonStates(window, ButtonSituation::Solving);
    state.parseMessage.clear();
    state.outOfMemory = false;
    std::vector<std::string> status;
    try {
        state.solvedProblem = readMemoLines(window, Memo::Memo1);
        SolveResult solved = solvePuzzle(state.solvedProblem);
        // The status reads the solution count: take it before the list moves out.
        status = solveStatusLines(solved);
        state.grid = std::move(solved.grid);
        state.solutions = std::move(solved.solutions);
        if (solved.conversionError) {
            throw *solved.conversionError;
        }
        state.parseMessage = solved.parseMessage;
        state.outOfMemory = solved.outOfMemory;
    } catch (...) {
        // The window must stay usable after a conversion error (or anything else).
        applyButtonStates(window, ButtonSituation::SolveFailed);
        throw;
    }
    applyButtonStates(window, ButtonSituation::Solved);
    if (state.outOfMemory) {
        // The number of solutions is unknown: there is no report to save.
        window.setButtonEnabled(Button::Button10, false);
    }
    for (const std::string& line : status) {
        window.appendMemoLine(Memo::Memo3, line);
    }
    if (!state.solutions.empty() && state.solutions.goFirst()) {
        showCurrentSolution(state, window);
    }
}

} // namespace veltrum
