// A window that records what the logic does to it, for the tests.
#pragma once

#include "commands/windowoperations.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace veltrum::testing {

class FakeWindow : public WindowOperations {
public:
    // Memos keep lines; setting a whole text splits it at line feeds, and the empty remainder
    // after a last line feed is not a line, as in a real memo.
    void setMemoText(Memo memo, const std::string& text) override {
        auto& lines = memoLines(memo);
        lines.clear();
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                lines.push_back(text.substr(start));
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    void appendMemoLine(Memo memo, const std::string& line) override {
        memoLines(memo).push_back(line);
    }
    int memoLineCount(Memo memo) const override { return static_cast<int>(memoLines(memo).size()); }
    std::string memoLine(Memo memo, int index) const override {
        return memoLines(memo).at(static_cast<std::size_t>(index));
    }
    void focusMemo(Memo memo) override { focused = memo; }
    void scrollMemoToTop(Memo memo) override { scrolledToTop.push_back(memo); }

    void setButtonEnabled(Button button, bool enabled) override {
        buttons[static_cast<std::size_t>(button)] = enabled;
        buttonLog.emplace_back(button, enabled);
    }

    void selectOutputMode(WriteMode mode) override { outputMode = mode; }
    WriteMode selectedOutputMode() const override {
        return outputMode.value_or(WriteMode::Overwrite);
    }

    // Answers dialogs from dialogAnswers in turn; with none left, the dialog is cancelled.
    std::optional<std::string> runFileDialog(FileDialog dialog) override {
        dialogsRun.push_back(dialog);
        if (dialogAnswers.empty()) {
            return std::nullopt;
        }
        auto answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }

    void showMessage(const std::string& text) override { messages.push_back(text); }
    // Answers questions from answers in turn; with none left, the answer is yes, so that a
    // test that writes over its own files need not say so.
    bool ask(Question question, const std::string& path) override {
        questions.emplace_back(question, path);
        if (answers.empty()) {
            return true;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void closeWindow() override { closed = true; }

    // Test helpers.
    std::vector<std::string>& memoLines(Memo memo) { return memos[static_cast<std::size_t>(memo)]; }
    const std::vector<std::string>& memoLines(Memo memo) const {
        return memos[static_cast<std::size_t>(memo)];
    }
    bool enabled(Button button) const { return buttons[static_cast<std::size_t>(button)]; }
    // The ten buttons as a string of '1' (on) and '0' (off), Button1 first.
    std::string buttonStates() const {
        std::string states;
        for (bool on : buttons) {
            states.push_back(on ? '1' : '0');
        }
        return states;
    }

    std::array<std::vector<std::string>, 6> memos;
    std::array<bool, 10> buttons{};
    std::vector<std::pair<Button, bool>> buttonLog;
    std::optional<WriteMode> outputMode; // none until the logic selects one
    std::optional<Memo> focused;
    std::vector<Memo> scrolledToTop;
    std::deque<std::optional<std::string>> dialogAnswers;
    std::vector<FileDialog> dialogsRun;
    std::vector<std::string> messages;
    std::deque<bool> answers;
    std::vector<std::pair<Question, std::string>> questions;
    bool closed = false;
};

} // namespace veltrum::testing
