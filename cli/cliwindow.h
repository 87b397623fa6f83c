// The window operations over plain line vectors, for the command-line tool.
#pragma once

#include "commands/windowoperations.h"

#include <array>
#include <string>
#include <vector>

namespace veltrum::cli {

// Memos are vectors of lines and never wrap; buttons, focus and scrolling are ignored; the
// file dialogs answer with the paths given; message box texts are collected for the caller.
class CliWindow : public WindowOperations {
public:
    CliWindow(std::string openPath, std::string savePath)
        : m_openPath(std::move(openPath)), m_savePath(std::move(savePath)) {}

    void setMemoText(Memo memo, const std::string& text) override;
    void appendMemoLine(Memo memo, const std::string& line) override;
    int memoLineCount(Memo memo) const override;
    std::string memoLine(Memo memo, int index) const override;
    void focusMemo(Memo) override {}
    void scrollMemoToTop(Memo) override {}
    void setButtonEnabled(Button, bool) override {}
    void selectOutputMode(int index) override { m_outputMode = index; }
    int selectedOutputMode() const override { return m_outputMode; }
    std::optional<std::string> runFileDialog(FileDialog dialog) override;
    void showMessage(const std::string& text) override { m_messages.push_back(text); }
    void closeWindow() override {}

    // Message box texts (code page 932) shown so far.
    const std::vector<std::string>& messages() const { return m_messages; }

private:
    std::vector<std::string>& lines(Memo memo) { return m_memos[static_cast<std::size_t>(memo)]; }
    const std::vector<std::string>& lines(Memo memo) const {
        return m_memos[static_cast<std::size_t>(memo)];
    }

    std::array<std::vector<std::string>, 6> m_memos;
    std::string m_openPath;
    std::string m_savePath;
    int m_outputMode = 0;
    std::vector<std::string> m_messages;
};

} // namespace veltrum::cli
