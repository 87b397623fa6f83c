// The window for equation puzzles (+ − × ÷, several equations, hidden digits, long
// multiplication layouts, other bases).
//
// The puzzle is read from the memo when 解く is pressed and searched on a thread of its own
// (EquationSearchRun), so typing goes on while it runs. Solutions arrive in blocks into a
// table model that keeps them packed; the selected one is shown as printed in the pane below
// the list. Pressing 解く again supersedes the running search: it is cancelled and waited for
// before the next starts, and nothing of it is shown. Closing the window cancels the search.
// Saving runs on a thread of its own too (EquationSaveRun) and may be cancelled; a save goes on
// while the window is closed (hidden), and ends with the window.
#pragma once

#include "equationsolutionsfile.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace veltrum {

class EquationSaveRun;
class EquationSearchRun;
class EquationSolutionModel;
class UserDialogs;

class EquationWindow : public QWidget {
    Q_OBJECT
public:
    // Solutions kept from one search; a search that finds more stops there and says so.
    static constexpr std::int64_t solutionLimit = 10'000'000;

    // `dialogs` runs the save dialog and the messages and must outlive the window.
    EquationWindow(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~EquationWindow() override;

    // Whether a search is running.
    bool isSearching() const { return m_searching; }
    // Whether the solutions are being saved.
    bool isSaving() const { return m_save != nullptr; }

    void solve();
    // Replaces the puzzle with `text` (one line a row), as if typed; a running search stops.
    void setPuzzleText(const QString& text);
    // Stops the running search or save.
    void cancelWork();
    void saveSolutions();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void takeFound();
    void searchFinished();
    void saveFinished();
    void showSelectedLayout();
    void showStatus(const QString& text, bool isError = false);
    void showErrorAt(int line, int column, const QString& text);
    void updateButtons();

    UserDialogs& m_dialogs;
    EquationSolutionModel* m_model;
    std::unique_ptr<EquationSearchRun> m_run; // the current search, kept until the next one
    std::unique_ptr<EquationSaveRun> m_save;  // the save under way, if any
    QString m_savePath;
    std::uint64_t m_runNumber = 0; // counts searches started, to drop stale notices
    bool m_searching = false;
    std::string m_statusLine; // the last search's outcome (code page 932), for the saved file

    QPlainTextEdit* m_memo = nullptr;
    QCheckBox* m_leadingZero = nullptr;
    QSpinBox* m_base = nullptr;
    QPushButton* m_solveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QTableView* m_table = nullptr;
    QPlainTextEdit* m_layoutView = nullptr;
    QComboBox* m_encoding = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace veltrum
