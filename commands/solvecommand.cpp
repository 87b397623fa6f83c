#include "solvecommand.h"

#include "files/solvestatus.h"
#include "memolines.h"
#include "solutionview.h"
#include "solver/engine.h"

#include <utility>
#include <vector>

namespace veltrum {
namespace {

constexpr Button navigationButtons[] = {Button::Button4, Button::Button5, Button::Button6,
                                        Button::Button7};
constexpr Button commandButtons[] = {Button::Button1, Button::Button2, Button::Button3,
                                     Button::Button8, Button::Button9, Button::Button10};

} // namespace

void resetSolver(SolverState& state, WindowOperations& window) {
    state.solutions.solutionCount = 0;
    for (Button button : navigationButtons) {
        window.setButtonEnabled(button, false);
    }
    for (Memo memo : {Memo::Memo2, Memo::Memo3, Memo::Memo4, Memo::Memo6}) {
        window.setMemoText(memo, {});
    }
    state.solutions.releaseSolutions();
    state.grid.clearGrid();
}

void enableCommandButtons(WindowOperations& window) {
    for (Button button :
         {Button::Button1, Button::Button2, Button::Button3, Button::Button8, Button::Button9}) {
        window.setButtonEnabled(button, true);
    }
    window.setButtonEnabled(Button::Button10, false);
}

void Button1Click(SolverState& state, WindowOperations& window) {
    resetSolver(state, window);
    for (Button button : commandButtons) {
        window.setButtonEnabled(button, false);
    }
    state.parseMessage.clear();
    std::vector<std::string> status;
    try {
        SolveResult solved = solvePuzzle(readMemoLines(window, Memo::Memo1));
        state.grid = std::move(solved.grid);
        state.solutions = std::move(solved.solutions);
        if (solved.conversionError) {
            throw *solved.conversionError;
        }
        state.parseMessage = solved.parseMessage;
        status = solveStatusLines(solved);
    } catch (...) {
        // The window must stay usable after a conversion error (or anything else).
        enableCommandButtons(window);
        throw;
    }
    enableCommandButtons(window);
    window.setButtonEnabled(Button::Button10, true);
    for (const std::string& line : status) {
        window.appendMemoLine(Memo::Memo3, line);
    }
    if (!state.solutions.empty() && state.solutions.goFirst()) {
        showCurrentSolution(state, window);
    }
}

} // namespace veltrum
