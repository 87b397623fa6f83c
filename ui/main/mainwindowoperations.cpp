// The window operations over the real widgets: the one place where the core's code page 932
// text meets the widgets' Unicode (through textconversion.h).
#include "mainwindow.h"

#include "busycommand.h"
#include "ui/shared/memoedit.h"
#include "ui/shared/textconversion.h"
#include "ui/shared/uitext.h"
#include "ui/shared/userdialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

namespace veltrum {

void TForm1::setMemoText(Memo which, const std::string& text) {
    memo(which)->setText(fromCp932(text));
}

void TForm1::appendMemoLine(Memo which, const std::string& line) {
    memo(which)->appendLine(fromCp932(line));
}

int TForm1::memoLineCount(Memo which) const {
    return memo(which)->lineCount();
}

// Throws UnmappableCharacterError for a character code page 932 lacks: the core never gets a
// line that silently differs from what the user sees.
std::string TForm1::memoLine(Memo which, int index) const {
    return toCp932(memo(which)->line(index));
}

void TForm1::focusMemo(Memo which) {
    memo(which)->setFocus();
}

void TForm1::scrollMemoToTop(Memo which) {
    memo(which)->scrollToTop();
}

void TForm1::setButtonEnabled(Button button, bool enabled) {
    m_buttons[static_cast<std::size_t>(button)]->setEnabled(enabled);
}

void TForm1::selectOutputMode(WriteMode mode) {
    m_outputModeItems[mode == WriteMode::Append ? 0 : 1]->setChecked(true);
}

// "追加" appends; "上書", or no item checked at all, overwrites.
WriteMode TForm1::selectedOutputMode() const {
    return m_outputModeItems[0]->isChecked() ? WriteMode::Append : WriteMode::Overwrite;
}

// The core opens the file by this name: the file system's own encoding of the chosen path.
std::optional<std::string> TForm1::runFileDialog(FileDialog dialog) {
    const UserTurn turn;
    const std::optional<QString> path = m_dialogs->chooseFile(this, dialog);
    if (!path) {
        return std::nullopt;
    }
    return QFile::encodeName(*path).toStdString();
}

void TForm1::showMessage(const std::string& text) {
    const UserTurn turn;
    m_dialogs->showMessage(this, fromCp932(text));
}

bool TForm1::ask(Question question, const std::string& path) {
    const UserTurn turn;
    const QString text =
        question == Question::ReplaceFile
            ? uitext::replaceFileQuestion(
                  QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName())
            : uitext::reportEditedProblemQuestion();
    return m_dialogs->askYesNo(this, text);
}

void TForm1::closeWindow() {
    close();
}

} // namespace veltrum
