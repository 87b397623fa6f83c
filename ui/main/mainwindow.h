// The main window: the problem memo, the solution view, the annotation and result memos, the
// ten command buttons, the output mode and the menu.
//
// The window is a set of click handlers over the core's commands and one SolverState. The
// solve, the main road, runs in Button1Click as reset -> read (Memo1's displayed lines) ->
// search -> record (the SolutionList) -> report (two status lines in Memo3, the first
// solution in Memo2, Memo4 and Memo6). The core reaches the widgets only through the
// WindowOperations this class implements (mainwindowoperations.cpp), where the memo text is
// converted between Qt's Unicode and code page 932. Every handler runs to completion on the GUI
// thread; an exception that escapes one is shown in the error box and the window goes on.
#pragma once

#include "commands/solverstate.h"
#include "commands/windowoperations.h"

#include <QIcon>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace veltrum {

class EquationWindow;
struct GeneratedPuzzle;
class GeneratorWindow;
class HelpWindow;
class HintPanel;
class LiveVerdict;
class MemoEdit;
class TAboutBox;
class UserDialogs;

// The application icon, also the main window's.
QIcon applicationIcon();

class TForm1 : public QMainWindow, public WindowOperations {
    Q_OBJECT
public:
    // Dialogs and message boxes go through `dialogs` (the system's own when null), which must
    // outlive the window.
    explicit TForm1(UserDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    // The help page Help2Click opens; installedHelpFile() unless changed.
    void setHelpFile(const QString& path) { m_helpFile = path; }

    // WindowOperations, over the widgets (mainwindowoperations.cpp).
    void setMemoText(Memo memo, const std::string& text) override;
    void appendMemoLine(Memo memo, const std::string& line) override;
    int memoLineCount(Memo memo) const override;
    std::string memoLine(Memo memo, int index) const override;
    void focusMemo(Memo memo) override;
    void scrollMemoToTop(Memo memo) override;
    void setButtonEnabled(Button button, bool enabled) override;
    void selectOutputMode(WriteMode mode) override;
    WriteMode selectedOutputMode() const override;
    std::optional<std::string> runFileDialog(FileDialog dialog) override;
    void showMessage(const std::string& text) override;
    bool ask(Question question, const std::string& path) override;
    void closeWindow() override;

private:
    // Handlers, named after the control and the event.
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Exit1Click();
    void Help2Click();
    void A1Click();
    void EquationWindow1Click();

    // Runs a command; whatever it throws goes to the error box and the window goes on.
    void guarded(const std::function<void()>& command);
    // The same for a command the user may have to wait for: the busy cursor meanwhile, and no
    // click given meanwhile left to run afterwards.
    void busy(const std::function<void()>& command);

    void createMemos(QWidget* client);
    void createLabels(QWidget* client);
    void createButtons(QWidget* client);
    void createOutputModeGroup(QWidget* client);
    void createMenu();
    // The puzzle makers' tools: the verdict while typing (View menu) and the 作問 window.
    void createMakerTools();
    void createHintPanel();
    void showGeneratorWindow();
    // Puts a generated puzzle into the memos as a loaded problem file would be.
    void takeGeneratedPuzzle(const GeneratedPuzzle& puzzle);
    void chainTabOrder();
    void connectCommands();

    MemoEdit* memo(Memo which) const { return m_memos[static_cast<std::size_t>(which)]; }

    SolverState m_state; // grid, solutions and the reader's verdict, kept between commands

    std::unique_ptr<UserDialogs> m_ownDialogs; // the system's dialogs, when none were given
    UserDialogs* m_dialogs;                    // the dialogs in use
    QString m_helpFile;
    TAboutBox* m_aboutBox = nullptr;            // created with the window, shown by A1Click
    HelpWindow* m_helpWindow = nullptr;         // created on the first Help2Click
    EquationWindow* m_equationWindow = nullptr; // created when first asked for
    LiveVerdict* m_liveVerdict = nullptr;
    HintPanel* m_hintPanel = nullptr;             // below the controls, in a dock with no title
    GeneratorWindow* m_generatorWindow = nullptr; // created when first opened

    std::array<MemoEdit*, 6> m_memos{};               // Memo1 .. Memo6
    std::array<QPushButton*, 10> m_buttons{};         // Button1 .. Button10
    QGroupBox* m_navigation = nullptr;                // GroupBox1, around Button4 .. Button7
    QGroupBox* m_outputMode = nullptr;                // RadioGroup1
    std::array<QRadioButton*, 2> m_outputModeItems{}; // "追加" (append), "上書" (overwrite)
};

} // namespace veltrum
