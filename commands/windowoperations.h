// What the program's logic may do to its main window.
//
// The solver and the file commands reach the window only through this interface. The Qt window
// implements it over real widgets, the command-line tool over files and standard streams, and
// the tests over a fake that records what happened.
#pragma once

#include <optional>
#include <string>

namespace veltrum {

enum class Memo { Memo1, Memo2, Memo3, Memo4, Memo5, Memo6 };
enum class Button {
    Button1,
    Button2,
    Button3,
    Button4,
    Button5,
    Button6,
    Button7,
    Button8,
    Button9,
    Button10
};
enum class FileDialog { OpenDialog1, SaveDialog1 };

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

    // RadioGroup1: 0 = append ("追加"), 1 = overwrite ("上書").
    virtual void selectOutputMode(int index) = 0;
    virtual int selectedOutputMode() const = 0;

    // Runs a file dialog modally; the chosen file name in the file system's own encoding, or
    // nothing when the user cancels.
    virtual std::optional<std::string> runFileDialog(FileDialog dialog) = 0;

    // A modal message box with an OK button; the text is code page 932.
    virtual void showMessage(const std::string& text) = 0;

    virtual void closeWindow() = 0;
};

} // namespace veltrum
