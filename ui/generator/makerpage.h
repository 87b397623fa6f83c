// The 虫食い算 page of the 作問 window: makes hidden-digit puzzles with exactly one solution.
//
// The user picks a kind (足し算, 引き算, 掛け算, 割り算) and its sizes, or types a computation,
// a theme (show one digit only, at most so many digits), how many puzzles, the time to improve
// each and a seed, and starts; the maker runs on a thread of its own (MakerRun) and can be
// stopped. Puzzles appear in the table as they are made, any column sorts, the selected one
// is shown as printed beside it; a double-click
// hands the layout to the equation window, 印刷 writes the puzzles and their answers as a PDF.
#pragma once

#include "maker/maker.h"
#include "makerrun.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QStackedWidget;
class QTableView;

namespace veltrum {

class MadePuzzleModel;
class UserDialogs;

class MakerPage : public QWidget {
    Q_OBJECT
public:
    explicit MakerPage(QWidget* parent = nullptr);
    ~MakerPage() override;

    bool isRunning() const { return m_run != nullptr; }
    void start();
    void stop();
    // Writes the puzzles in the table, in its order, and their answers to a PDF at `path`.
    // Gives the message of the failure, or an empty string.
    QString printTo(const QString& path) const;

signals:
    // The rows of a puzzle, one a line, for the equation window.
    void layoutChosen(const QString& layout);

private:
    void kindChosen(int index);
    void puzzlesMade(const std::vector<maker::MadePuzzle>& puzzles);
    void runEnded(MakerRun::End end, qint64 made, const QString& message);
    void rowDoubleClicked(const QModelIndex& index);
    void showSelected();
    void print();
    void setRunning(bool running);
    // The options as set, or nothing with the reason shown in the status line.
    std::optional<maker::MakerOptions> options();

    QComboBox* m_kind = nullptr;
    QStackedWidget* m_sizes = nullptr;
    QSpinBox* m_addends = nullptr;
    QSpinBox* m_digits = nullptr;
    QSpinBox* m_subtractionDigits = nullptr;
    QSpinBox* m_multiplicandDigits = nullptr;
    QSpinBox* m_multiplierDigits = nullptr;
    QSpinBox* m_divisorDigits = nullptr;
    QSpinBox* m_quotientDigits = nullptr;
    QCheckBox* m_remainder = nullptr;
    QLineEdit* m_computation = nullptr;
    QCheckBox* m_useOnlyDigit = nullptr;
    QSpinBox* m_onlyDigit = nullptr;
    QCheckBox* m_useMaxGiven = nullptr;
    QSpinBox* m_maxGiven = nullptr;
    QSpinBox* m_count = nullptr;
    QDoubleSpinBox* m_budget = nullptr;
    QSpinBox* m_seed = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_print = nullptr;
    QLabel* m_status = nullptr;
    QTableView* m_table = nullptr;
    QPlainTextEdit* m_preview = nullptr; // the selected puzzle as printed
    QWidget* m_parameters = nullptr;

    MadePuzzleModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    MakerRun* m_run = nullptr; // a child; the one running, if any
};

} // namespace veltrum
