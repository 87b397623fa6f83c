#include "problemfilecommands.h"

#include "buttonstates.h"
#include "files/filehandle.h"
#include "files/outputfile.h"
#include "files/problemfilemessages.h"
#include "memolines.h"
#include "text/messages.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace veltrum {

namespace {

// "保存できません: 注釈の 3 行目が 126 バイトを超えています"
std::string unsavableLineMessage(const UnsavableLine& line) {
    return std::string(text::cannotSaveHead) +
           std::string(line.annotation ? text::annotationLineHead : text::problemLineHead) +
           std::to_string(line.index + 1) +
           std::string(line.reason == UnsavableLine::Reason::TooLong
                           ? text::lineTooLongToSaveTail
                           : text::controlCharacterToSaveTail);
}

// "入力ファイルにコードページ 932 として読めないバイトがあります (3, 7 行目)"
std::string undecodableLinesMessage(const std::vector<std::size_t>& lines) {
    constexpr std::size_t shown = 20;
    std::string numbers;
    for (std::size_t i = 0; i < lines.size() && i < shown; ++i) {
        numbers += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    }
    if (lines.size() > shown) {
        numbers += ", ...";
    }
    return std::string(text::undecodableBytes) + " (" + numbers + std::string(text::lineNumberTail);
}

// The lines as one memo text, each ended by a line feed. Set at once, it costs the memo one
// layout; added line by line, a file of a million short lines took minutes and gigabytes.
std::string memoText(LinesView lines) {
    std::size_t size = 0;
    for (const std::string_view line : lines) {
        size += line.size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (const std::string_view line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace

bool showProblemFile(const ProblemFileContent& content, SolverState& state,
                     WindowOperations& window) {
    // Half a file in the memos would stand for the whole, and what was typed would be gone.
    if (content.error != ProblemFileError::None) {
        window.showMessage(std::string(problemFileErrorMessage(content)));
        return false;
    }
    for (Memo memo :
         {Memo::Memo1, Memo::Memo2, Memo::Memo3, Memo::Memo4, Memo::Memo5, Memo::Memo6}) {
        window.setMemoText(memo, {});
    }
    window.setMemoText(Memo::Memo1, memoText(content.problemLines));
    window.setMemoText(Memo::Memo5, memoText(content.annotationLines));
    state.solutions.releaseSolutions();
    window.scrollMemoToTop(Memo::Memo5);
    window.scrollMemoToTop(Memo::Memo1);
    applyButtonStates(window, ButtonSituation::Loaded);
    window.focusMemo(Memo::Memo1);
    return true;
}

bool Button8Click(SolverState& state, WindowOperations& window) {
    const std::optional<std::string> path = window.runFileDialog(FileDialog::OpenDialog1);
    if (!path) {
        return true;
    }
    const FileHandle file = openForReading(*path);
    if (!file) {
        window.showMessage(std::string(text::cannotOpenInput));
        return false;
    }
    const ProblemFileContent content = readProblemFile(file.get());
    if (!showProblemFile(content, state, window)) {
        return false;
    }
    if (!content.undecodableLines.empty()) {
        window.showMessage(undecodableLinesMessage(content.undecodableLines));
    }
    return true;
}

bool Button9Click(WindowOperations& window) {
    const std::optional<std::string> path = window.runFileDialog(FileDialog::SaveDialog1);
    if (!path) {
        return true;
    }
    const std::vector<std::string> annotations = readMemoLines(window, Memo::Memo5);
    const std::vector<std::string> problem = readMemoLines(window, Memo::Memo1);
    // Never write a file that the load would refuse or read back differently.
    if (const std::optional<UnsavableLine> unsavable = findUnsavableLine(annotations, problem)) {
        window.showMessage(unsavableLineMessage(*unsavable));
        return false;
    }
    const std::string text = problemFileText(annotations, problem);
    if (text.size() > maxProblemFileBytes) {
        window.showMessage(std::string(text::cannotSaveHead) + std::string(text::fileTooLarge) +
                           " (" + std::to_string(maxProblemFileBytes) +
                           std::string(text::bytesLimitTail));
        return false;
    }
    if (!mayReplace(window, *path)) {
        return true;
    }
    const std::optional<OutputFailure> failure = writeOutputFile(
        *path, WriteMode::Overwrite, [&text](ByteSink& file) { return file.write(text); });
    if (failure) {
        window.showMessage(std::string(failure->message));
        return false;
    }
    return true;
}

bool mayReplace(WindowOperations& window, const std::string& path) {
    // A name that cannot be looked at (no such folder, no permission) fails when opened.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return true;
    }
    return window.ask(Question::ReplaceFile, path);
}

} // namespace veltrum
