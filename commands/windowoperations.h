// What the program's logic may do to its main window.
//
// The solver and the file commands reach the window only through this interface. The Qt window
// implements it over real widgets and the tests over a fake that records what happened. The
// command-line tool has no window and does not use it: it reads and reports through files/.
#pragma once

#include "files/safewrite.h"

#include <optional>
#include <string>

namespace veltrum {

// The controls keep the window's own names; the comments give each one's role and caption.
enum class Memo {
    Memo1, // 問題: the puzzle's lines, as typed
    Memo2, // 解: the solution on view, laid out as a column addition
    Memo3, // 結果: the two status lines of the last solve
    Memo4, // the number of the solution on view ("n 番目")
    Memo5, // 注釈: the annotations, saved with the problem
    Memo6  // the number of solutions ("m 個中")
};
enum class Button {
    Button1, // 解く: solve
    Button2, // 消去: clear
    Button3, // 終了: exit
    Button4, // 先頭: first solution
    Button5, // 前: previous solution
    Button6, // 後: next solution
    Button7, // 最後: last solution
    Button8, // 問題読込: load problem
    Button9, // 問題保存: save problem
    Button10 // 結果保存: save result
};
enum class FileDialog { OpenDialog1, SaveDialog1 };
// The yes-or-no questions a command may put before it goes on; the window words them.
enum class Question {
    ReplaceFile,        // a file of the chosen name exists: write over it?
    ReportEditedProblem // 問題 no longer holds what was solved: save the last solve's report?
};

class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    // Memo text is code page 932. A memo's lines are its displayed lines: a line wrapped by a
    // wrapping memo counts as several, and an empty last line is never counted.
    virtual void setMemoText(Memo memo, const std::string& text) = 0;
    virtual void appendMemoLine(Memo memo, const std::string& line) = 0;
    virtual int memoLineCount(Memo memo) const = 0;
    virtual std::string memoLine(Memo memo, int index) const = 0;
    virtual void focusMemo(Memo memo) = 0;
    virtual void scrollMemoToTop(Memo memo) = 0;

    virtual void setButtonEnabled(Button button, bool enabled) = 0;

    // RadioGroup1, the output mode of save result: its item "追加" appends, "上書" overwrites.
    virtual void selectOutputMode(WriteMode mode) = 0;
    virtual WriteMode selectedOutputMode() const = 0;

    // Runs a file dialog modally; the chosen file name in the file system's own encoding, or
    // nothing when the user cancels.
    virtual std::optional<std::string> runFileDialog(FileDialog dialog) = 0;

    // A modal message box with an OK button; the text is code page 932.
    virtual void showMessage(const std::string& text) = 0;
    // Asks modally; true only for yes, which is never the default answer. `path` (in the file
    // system's encoding) names the file a ReplaceFile question is about.
    virtual bool ask(Question question, const std::string& path = {}) = 0;

    virtual void closeWindow() = 0;
};

} // namespace veltrum
