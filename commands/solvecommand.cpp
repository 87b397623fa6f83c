#include "solvecommand.h"

#include "memolines.h"
#include "solutionview.h"
#include "solver/columnsearch.h"
#include "solver/messages.h"
#include "solver/puzzlereader.h"

#include <new>
#include <vector>

namespace veltrum {
namespace {

constexpr Button navigationButtons[] = {Button::Button4, Button::Button5, Button::Button6,
                                        Button::Button7};
constexpr Button commandButtons[] = {Button::Button1, Button::Button2, Button::Button3,
                                     Button::Button8, Button::Button9, Button::Button10};

// Reads and searches; returns the message to show in place of parseMessage when the search
// had to stop for want of memory.
std::string readAndSearch(SolverState& state, WindowOperations& window) {
    const std::vector<std::string> lines = readMemoLines(window, Memo::Memo1);
    readPuzzle(lines, state.grid, state.parseMessage);
    if (!state.parseMessage.empty()) {
        return {};
    }
    LetterTables tables(state.grid.letterCount);
    markLeadingLetters(state.grid, tables);
    try {
        startSearch(state.grid, tables, state.solutions);
    } catch (const std::bad_alloc&) {
        // A partial list would pass for the whole answer: drop it and say why.
        state.solutions.releaseSolutions();
        state.solutions.solutionCount = 0;
        return std::string(text::outOfMemory);
    }
    return {};
}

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

std::string solutionCountLine(int solutionCount) {
    if (solutionCount == 0) {
        return std::string(text::noSolution);
    }
    if (solutionCount == 1) {
        return std::string(text::uniqueSolution);
    }
    return std::to_string(solutionCount) + std::string(text::manySolutionsTail);
}

void Button1Click(SolverState& state, WindowOperations& window) {
    resetSolver(state, window);
    for (Button button : commandButtons) {
        window.setButtonEnabled(button, false);
    }
    state.parseMessage.clear();
    std::string failure;
    try {
        failure = readAndSearch(state, window);
    } catch (...) {
        // The window must stay usable after a conversion error (or anything else).
        enableCommandButtons(window);
        throw;
    }
    enableCommandButtons(window);
    window.setButtonEnabled(Button::Button10, true);
    window.appendMemoLine(Memo::Memo3, solutionCountLine(state.solutions.solutionCount));
    window.appendMemoLine(Memo::Memo3, failure.empty() ? state.parseMessage : failure);
    if (state.solutions.solutionCount >= 1 && state.solutions.goFirst()) {
        showCurrentSolution(state, window);
    }
}

} // namespace veltrum
