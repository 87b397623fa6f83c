#include "reportcommand.h"

#include "files/resultreport.h"
#include "files/safewrite.h"
#include "memolines.h"
#include "solver/messages.h"

#include <vector>

namespace veltrum {

bool writeReport(const SolverState& state, const WindowOperations& window, ByteSink& out) {
    const std::vector<std::string> annotations = readMemoLines(window, Memo::Memo5);
    const std::vector<std::string> problem = readMemoLines(window, Memo::Memo1);
    const std::vector<std::string> status = readMemoLines(window, Memo::Memo3);
    return writeReport(ReportMemos{annotations, problem, status}, state.grid, state.solutions, out);
}

bool Button10Click(const SolverState& state, WindowOperations& window) {
    const WriteMode mode =
        window.selectedOutputMode() == 0 ? WriteMode::Append : WriteMode::Overwrite;
    const std::optional<std::string> path = window.runFileDialog(FileDialog::SaveDialog1);
    if (!path) {
        return true;
    }
    SafeWriter file;
    if (!file.open(*path, mode)) {
        window.showMessage(std::string(text::cannotOpenOutput));
        return false;
    }
    if (!writeReport(state, window, file) || !file.commit()) {
        window.showMessage(std::string(text::cannotWriteOutput));
        return false;
    }
    return true;
}

} // namespace veltrum
