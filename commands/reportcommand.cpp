/*
 * Saves the report of the last solve, joining the memos as they stand now with the grid and
 * solutions kept in the state. Button10Click puts its questions first and only then lets
 * writeOutputFile call back into writeReport. Declining or cancelling returns true, since only a
 * failed write counts as an error.
 */
#include "reportcommand.h"

#include "files/outputfile.h"
#include "files/resultreport.h"
#include "memolines.h"
#include "problemfilecommands.h"

#include <vector>

namespace veltrum {

bool writeReport(const SolverState& state, const WindowOperations& window, ByteSink& out) {
    const std::vector<std::string> annotations = readMemoLines(window, Memo::Memo5);
    const std::vector<std::string> problem = readMemoLines(window, Memo::Memo1);
    const std::vector<std::string> status = readMemoLines(window, Memo::Memo3);
    return writeReport(ReportMemos{annotations, problem, status}, state.grid, state.solutions, out);
}

bool Button10Click(const SolverState& state, WindowOperations& window) {
    // Read once, so the replace question and the write follow the same mode.
    const WriteMode mode = window.selectedOutputMode();
    // The report shows the memos as they are over the solutions of what was solved.
    if (readMemoLines(window, Memo::Memo1) != state.solvedProblem &&
        !window.ask(Question::ReportEditedProblem)) {
        return true;
    }
    const std::optional<std::string> path = window.runFileDialog(FileDialog::SaveDialog1);
    if (!path) {
        return true;
    }
    if (mode == WriteMode::Overwrite && !mayReplace(window, *path)) {
        return true;
    }
    // The callback captures by reference, so the memos are read when it runs.
    const std::optional<OutputFailure> failure = writeOutputFile(
        *path, mode, [&](ByteSink& file) { return writeReport(state, window, file); });
    if (failure) {
        window.showMessage(std::string(failure->message));
        return false;
    }
    return true;
}

} // namespace veltrum
