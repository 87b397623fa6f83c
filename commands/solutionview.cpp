/*
 * Moves through the solution list and redraws the view. Each handler asks the list to move and
 * redraws only if the move reports success, so a refused move leaves memos and buttons untouched.
 */
#include "solutionview.h"

#include "buttonstates.h"
#include "files/solutionlayout.h"

namespace veltrum {

void showCurrentSolution(const SolverState& state, WindowOperations& window) {
    const SolutionList& list = state.solutions;
    const std::size_t index = list.currentIndex();
    window.setMemoText(Memo::Memo2, {});
    // The index counts from 0 and the display from 1.
    window.setMemoText(Memo::Memo4, std::to_string(index + 1));
    window.setMemoText(Memo::Memo6, std::to_string(list.size()));
    // The list supplies only digits for the letters; the grid must be the one they were solved
    // from.
    const SolutionLayout layout(state.grid, LayoutStyle::View);
    for (const std::string& line : layout.lines(list.letterDigits(index))) {
        window.appendMemoLine(Memo::Memo2, line);
    }
    // The size is tested first because a lone solution is also the first, and AtFirst would enable
    // Button6 and Button7.
    applyButtonStates(window, list.size() == 1 ? ButtonSituation::OnlySolution
                              : list.isFirst() ? ButtonSituation::AtFirst
                              : list.isLast()  ? ButtonSituation::AtLast
                                               : ButtonSituation::Between);
}

void Button4Click(SolverState& state, WindowOperations& window) {
    if (state.solutions.goFirst()) {
        showCurrentSolution(state, window);
    }
}

void Button5Click(SolverState& state, WindowOperations& window) {
    if (state.solutions.goPrevious()) {
        showCurrentSolution(state, window);
    }
}

void Button6Click(SolverState& state, WindowOperations& window) {
    if (state.solutions.goNext()) {
        showCurrentSolution(state, window);
    }
}

void Button7Click(SolverState& state, WindowOperations& window) {
    if (state.solutions.goLast()) {
        showCurrentSolution(state, window);
    }
}

} // namespace veltrum
