#include "problemfilecommands.h"

#include "files/safewrite.h"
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
    switch (content.error) {
    case ProblemFileError::ReadError:
        window.showMessage(std::string(text::cannotReadInput));
        return false;
    case ProblemFileError::LineTooLong:
        window.showMessage(std::string(text::inputLineTooLong));
        return false;
    case ProblemFileError::None:
        break;
    }
    window.scrollMemoToTop(Memo::Memo5);
    window.scrollMemoToTop(Memo::Memo1);
    window.setButtonEnabled(Button::Button10, false);
    window.focusMemo(Memo::Memo1);
    return true;
}

bool Button8Click(WindowOperations& window) {
    const std::optional<std::string> path = window.runFileDialog(FileDialog::OpenDialog1);
    if (!path) {
        return true;
    }
    std::FILE* file = std::fopen(path->c_str(), "rb");
    if (file == nullptr) {
        window.showMessage(std::string(text::cannotOpenInput));
        return false;
    }
    const ProblemFileContent content = readProblemFile(file);
    std::fclose(file);
    return showProblemFile(content, window);
}

bool Button9Click(WindowOperations& window) {
    const std::optional<std::string> path = window.runFileDialog(FileDialog::SaveDialog1);
    if (!path) {
        return true;
    }
    SafeWriter file;
    if (!file.open(*path, WriteMode::Overwrite)) {
        window.showMessage(std::string(text::cannotOpenOutput));
        return false;
    }
    const std::string text =
        problemFileText(readMemoLines(window, Memo::Memo5), readMemoLines(window, Memo::Memo1));
    if (!file.write(text) || !file.commit()) {
        window.showMessage(std::string(text::cannotWriteOutput));
        return false;
    }
    return true;
}

} // namespace veltrum
