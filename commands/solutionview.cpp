#include "solutionview.h"

#include "buttonstates.h"

namespace veltrum {

void showCurrentSolution(const SolverState& state, WindowOperations& window) {
    const SolutionList& list = state.solutions;
    const SolutionRecord record = renderSolution(state.grid, list, list.currentIndex());
    window.setMemoText(Memo::Memo2, {});
    window.setMemoText(Memo::Memo4, std::to_string(record.number));
    window.setMemoText(Memo::Memo6, std::to_string(list.solutionCount));
    const int rowCount = state.grid.rowCount;
    for (int i = 0; i < rowCount; ++i) {
        const std::string& digits = record.rowText[static_cast<std::size_t>(i)];
        if (i == rowCount - 2) {
            window.appendMemoLine(Memo::Memo2, "+ " + digits);
            window.appendMemoLine(
                Memo::Memo2,
                std::string(static_cast<std::size_t>(state.grid.columnCount) + 2, '-'));
        } else {
            window.appendMemoLine(Memo::Memo2, digits);
        }
    }
    applyButtonStates(window, list.solutionCount == 1 ? ButtonSituation::OnlySolution
                              : list.isFirst()        ? ButtonSituation::AtFirst
                              : list.isLast()         ? ButtonSituation::AtLast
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
