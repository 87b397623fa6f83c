// The 作問 window: finds addition puzzles with exactly one solution from a word list, and on
// its second page makes hidden-digit puzzles (makerpage.h).
//
// The user chooses a list (the English or Japanese dictionaries, or a file of words), sets the
// number of addends, the word lengths, the kinds of character, how many puzzles to find and
// optionally a seed for a random order, and starts; the run works on a thread of its own
// (GeneratorRun) and can be stopped. The settings start at the generator's defaults (words of
// three characters or more). Puzzles appear in the table as they are found, the most
// interesting first (puzzleInterest); a double-click hands the puzzle to the main window.
#pragma once

#include "generator/puzzlegenerator.h"
#include "generatorrun.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;

namespace veltrum {

class MakerPage;
class PuzzleTableModel;

class GeneratorWindow : public QWidget {
    Q_OBJECT
public:
    explicit GeneratorWindow(QWidget* parent = nullptr);
    ~GeneratorWindow() override;

    // Where the built-in lists are looked for: "" is the real file system.
    void setWordListRoot(const QString& root) { m_wordListRoot = root; }

    bool isRunning() const;

    // The 虫食い算 page.
    MakerPage* makerPage() const { return m_makerPage; }

signals:
    void puzzleChosen(const veltrum::GeneratedPuzzle& puzzle);
    // A hidden-digit puzzle's rows, one a line, for the equation window.
    void layoutChosen(const QString& layout);

protected:
    // Closing the window stops its run.
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    void stop();
    void listChosen(int index);
    void chooseWordFile();
    void puzzlesFound(const std::vector<GeneratedPuzzle>& puzzles, const std::vector<int>& grades);
    std::array<bool, 4> keptGrades() const;
    void runEnded(GeneratorRun::End end, const QString& message);
    void rowDoubleClicked(const QModelIndex& index);
    void setRunning(bool running);
    void showFoundCount(const QString& state);

    GeneratorOptions options() const;
    WordSource wordSource() const;

    QComboBox* m_list = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_chooseFile = nullptr;
    QSpinBox* m_addends = nullptr;
    QSpinBox* m_minLength = nullptr;
    QSpinBox* m_maxLength = nullptr;
    QCheckBox* m_latin = nullptr;
    QCheckBox* m_kana = nullptr;
    QCheckBox* m_kanji = nullptr;
    QSpinBox* m_maxPuzzles = nullptr;
    QCheckBox* m_useSeed = nullptr;
    QSpinBox* m_seed = nullptr;
    QComboBox* m_grades = nullptr; // which grades to keep
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QTableView* m_table = nullptr;
    QWidget* m_parameters = nullptr;

    PuzzleTableModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    GeneratorRun* m_run = nullptr; // a child; the one running, if any
    MakerPage* m_makerPage = nullptr;
    qint64 m_usableWords = -1;
    QString m_wordListRoot;
};

} // namespace veltrum
