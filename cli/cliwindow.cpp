#include "cliwindow.h"

namespace veltrum::cli {

void CliWindow::setMemoText(Memo memo, const std::string& text) {
    // Lines end at line feeds; what follows the last line feed is a line only if not empty.
    std::vector<std::string>& memoLines = lines(memo);
    memoLines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        memoLines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

void CliWindow::appendMemoLine(Memo memo, const std::string& line) {
    lines(memo).push_back(line);
}

int CliWindow::memoLineCount(Memo memo) const {
    return static_cast<int>(lines(memo).size());
}

std::string CliWindow::memoLine(Memo memo, int index) const {
    return lines(memo).at(static_cast<std::size_t>(index));
}

std::optional<std::string> CliWindow::runFileDialog(FileDialog dialog) {
    return dialog == FileDialog::OpenDialog1 ? m_openPath : m_savePath;
}

} // namespace veltrum::cli
