#include "solutionview.h"

namespace veltrum {
namespace {

void setNavigationButtons(WindowOperations& window, bool backward, bool forward) {
    window.setButtonEnabled(Button::Button4, backward);
    window.setButtonEnabled(Button::Button5, backward);
    window.setButtonEnabled(Button::Button6, forward);
    window.setButtonEnabled(Button::Button7, forward);
}

} // namespace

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
    if (list.solutionCount == 1) {
        setNavigationButtons(window, false, false);
    } else if (list.isFirst()) {
        setNavigationButtons(window, false, true);
    } else if (!list.isLast()) {
        setNavigationButtons(window, true, true);
    } else {
        setNavigationButtons(window, true, false);
    }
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
