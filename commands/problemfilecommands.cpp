#include "problemfilecommands.h"

#include "buttonstates.h"
#include "files/filehandle.h"
#include "files/outputfile.h"
#include "files/problemfilemessages.h"
#include "memolines.h"
#include "solver/messages.h"

namespace veltrum {

bool showProblemFile(const ProblemFileContent& content, WindowOperations& window) {
    for (Memo memo :
         {Memo::Memo1, Memo::Memo2, Memo::Memo3, Memo::Memo4, Memo::Memo5, Memo::Memo6}) {
        window.setMemoText(memo, {});
    }
    for (const std::string& line : content.problemLines) {
        window.appendMemoLine(Memo::Memo1, line);
    }
    for (const std::string& line : content.annotationLines) {
        window.appendMemoLine(Memo::Memo5, line);
    }
    if (content.error != ProblemFileError::None) {
        window.showMessage(std::string(problemFileErrorMessage(content.error)));
        return false;
    }
    window.scrollMemoToTop(Memo::Memo5);
    window.scrollMemoToTop(Memo::Memo1);
    applyButtonStates(window, ButtonSituation::Loaded);
    window.focusMemo(Memo::Memo1);
    return true;
}

bool Button8Click(WindowOperations& window) {
    const std::optional<std::string> path = window.runFileDialog(FileDialog::OpenDialog1);
    if (!path) {
        return true;
    }
    const FileHandle file = openForReading(*path);
    if (!file) {
        window.showMessage(std::string(text::cannotOpenInput));
        return false;
    }
    return showProblemFile(readProblemFile(file.get()), window);
}

bool Button9Click(WindowOperations& window) {
    const std::optional<std::string> path = window.runFileDialog(FileDialog::SaveDialog1);
    if (!path) {
        return true;
    }
    const std::string text =
        problemFileText(readMemoLines(window, Memo::Memo5), readMemoLines(window, Memo::Memo1));
    const std::optional<OutputFailure> failure = writeOutputFile(
        *path, WriteMode::Overwrite, [&text](ByteSink& file) { return file.write(text); });
    if (failure) {
        window.showMessage(std::string(failure->message));
        return false;
    }
    return true;
}

} // namespace veltrum
