// The 作問 window: a run over a small word file finds the generator's puzzles, the most
// interesting first; a double-click puts one into the main window's memos ready for the solve; a
// missing list names its package; stop ends a long run.
#include "deduction/deduction.h"
#include "files/generatedproblem.h"
#include "formdriver.h"
#include "generator/puzzlegenerator.h"
#include "ui/generator/generatorwindow.h"
#include "ui/shared/japanesefiledialog.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using veltrum::GeneratorWindow;
using veltrum::testing::FormDriver;

namespace {

// Short words spread over a dictionary: a few dozen two-addend puzzles.
const QStringList smallList = {
    "aged",  "ammo",  "arson", "axons", "bat",   "best",  "blood", "bores", "budge", "cage",
    "cedes", "cites", "cod",   "costs", "cruet", "damps", "derby", "dodos", "dress", "dyed",
    "emery", "expel", "feet",  "fits",  "fob",   "frog",  "gangs", "girth", "gore",  "guff",
};

QString writeWords(const QTemporaryDir& folder, const QString& name, const QStringList& words) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // A helper cannot end the calling test with QVERIFY, which returns only from the function
        // it stands in, so a failed set-up aborts the program.
        qFatal("cannot write %s", qPrintable(path));
    }
    // One word a line, without a newline after the last. The file is flushed and closed when
    // `file` goes out of scope, so the returned path names a complete list.
    file.write(words.join(QLatin1Char('\n')).toUtf8());
    return path;
}

// What the generator finds in the small list with the window's defaults: the words mixed by
// the seed 1.
std::vector<veltrum::GeneratedPuzzle> generatedByDefault() {
    std::vector<std::string> words;
    for (const QString& word : smallList) {
        words.push_back(word.toStdString());
    }
    veltrum::GeneratorOptions options;
    // The seed has to equal the one the window starts with, and the other options keep their
    // defaults; otherwise the tests would compare two different sets of puzzles.
    options.seed = 1;
    std::vector<veltrum::GeneratedPuzzle> found;
    veltrum::generatePuzzles(words, options, [&](const veltrum::GeneratedPuzzle& p) {
        found.push_back(p);
        return true;
    });
    return found;
}

// A puzzle as the table shows it.
QString shownAs(const veltrum::GeneratedPuzzle& puzzle) {
    QStringList addends;
    for (const std::string& word : puzzle.addends) {
        addends << QString::fromStdString(word);
    }
    // The text has to match the table's column 1 character for character, because the tests use it
    // to trace a row back to its puzzle. Addends send and more with the sum money give "send +
    // more = money".
    return addends.join(QStringLiteral(" + ")) + QStringLiteral(" = ") +
           QString::fromStdString(puzzle.sum);
}

// Opens the window from the main window's menu.
GeneratorWindow* openGenerator(const FormDriver& driver) {
    driver.find<QAction>(QStringLiteral("Generator1"))->trigger();
    // The window is found among the main window's children, so it is destroyed with `driver` and
    // must not be used after it.
    auto* window = driver.find<GeneratorWindow>(QStringLiteral("GeneratorWindow"));
    if (!QTest::qWaitForWindowExposed(window)) {
        qFatal("the generator window did not show");
    }
    return window;
}

template <class Widget> Widget* child(const GeneratorWindow* window, const char* name) {
    // The search goes by class as well as by name, so a control of the right name but another
    // class counts as missing.
    auto* widget = window->findChild<Widget*>(QLatin1String(name));
    if (!widget) {
        qFatal("no control named %s", name);
    }
    return widget;
}

void chooseFile(GeneratorWindow* window, const QString& path) {
    auto* list = child<QComboBox>(window, "WordList");
    // The entry for a file of one's own is the last in the list. Counting from the end keeps this
    // right when more lists are added before it.
    list->setCurrentIndex(list->count() - 1);
    child<QLineEdit>(window, "WordFile")->setText(path);
}

QString status(const GeneratorWindow* window) {
    return child<QLabel>(window, "GeneratorStatus")->text();
}

} // namespace

class GeneratorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        veltrum::testing::startLikeTheProgram();
        QVERIFY(m_folder.isValid());
    }
    void findsThePuzzlesSortedAndDoubleClickFillsTheMemo();
    void missingListNamesItsPackage();
    void stopEndsALongRun();
    void wordFileChosenInTheJapaneseDialog();
    void gradeColumnAndFilter();

private:
    // The folder is shared by the test functions, so each writes its words under a name of its
    // own.
    QTemporaryDir m_folder;
};

void GeneratorWindowTest::findsThePuzzlesSortedAndDoubleClickFillsTheMemo() {
    FormDriver driver;
    GeneratorWindow* window = openGenerator(driver);
    chooseFile(window, writeWords(m_folder, QStringLiteral("small.txt"), smallList));
    child<QSpinBox>(window, "MaxPuzzles")->setValue(0); // all
    QTest::mouseClick(child<QPushButton>(window, "StartButton"), Qt::LeftButton);
    // The click returns while the run is still going. The waiting macro keeps handling events
    // until it has ended, for at most 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
    QVERIFY2(status(window).startsWith(QStringLiteral("完了")), qPrintable(status(window)));

    // The same puzzles as the generator finds on its own.
    const std::vector<veltrum::GeneratedPuzzle> expected = generatedByDefault();
    // Two puzzles are the least with which an order can be checked, and the strict comparison of
    // the first row with the last needs them.
    QVERIFY(expected.size() >= 2);
    auto* table = child<QTableView>(window, "Puzzles");
    const QAbstractItemModel* model = table->model();
    QCOMPARE(model->rowCount(), static_cast<int>(expected.size()));

    // The most interesting first, by the generator's measure of each row's puzzle.
    const auto shownPuzzle = [&](int row) {
        // The table's order differs from the order of finding, so a row is matched by its text and
        // not by its number.
        const QString shown = model->index(row, 1).data().toString();
        const auto found =
            std::find_if(expected.begin(), expected.end(),
                         [&](const veltrum::GeneratedPuzzle& p) { return shownAs(p) == shown; });
        if (found == expected.end()) {
            qFatal("a row the generator did not find: %s", qPrintable(shown));
        }
        return *found;
    };
    // Neighbours are compared from the second row on, and equal interest is allowed between them.
    for (int row = 1; row < model->rowCount(); ++row) {
        QVERIFY(veltrum::puzzleInterest(shownPuzzle(row - 1)) >=
                veltrum::puzzleInterest(shownPuzzle(row)));
    }
    // If all rows had the same interest, the loop above would pass in any order. A strict
    // difference between the two ends shows that the sort had something to do.
    QVERIFY(veltrum::puzzleInterest(shownPuzzle(0)) >
            veltrum::puzzleInterest(shownPuzzle(model->rowCount() - 1)));

    // Every puzzle and solution is shown whole, one line a row, whichever rows the sort
    // brought into view first.
    const QFontMetrics metrics = table->fontMetrics();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (const int column : {1, 2}) {
            const QString text = model->index(row, column).data().toString();
            // The comparison is strict because a text exactly as wide as its column would leave no
            // room for the cell's margins.
            QVERIFY2(metrics.horizontalAdvance(text) < table->columnWidth(column),
                     qPrintable(text));
        }
        // A row lower than two text lines cannot hold a wrapped text: with a font 16 pixels high
        // the limit is 32.
        QVERIFY(table->rowHeight(row) < 2 * metrics.height());
    }

    // The last, double-clicked, lands in the main window as a loaded problem.
    const int last = model->rowCount() - 1;
    const QString shown = model->index(last, 1).data().toString(); // "aged + best = ..."
    const auto chosen =
        std::find_if(expected.begin(), expected.end(),
                     [&](const veltrum::GeneratedPuzzle& p) { return shownAs(p) == shown; });
    QVERIFY(chosen != expected.end());
    // Scrolling comes before visualRect, since the position of the cell is needed as it stands in
    // view; a click outside the viewport would hit no row.
    table->scrollTo(model->index(last, 0));
    const QRect cell = table->visualRect(model->index(last, 1));
    // The events go to the viewport, the widget that receives the mouse in an item view. The
    // single click first makes this cell the pressed one, as it is before a real double-click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QString lines;
    for (const std::string& word : veltrum::puzzleProblemLines(*chosen)) {
        // Each line ends in a newline, the last one too, and Memo1 is compared with exactly that.
        lines += QString::fromStdString(word) + QLatin1Char('\n');
    }
    QCOMPARE(driver.memoText(1), lines);
    QVERIFY(driver.memoText(5).contains(QString::fromStdString(veltrum::solutionLine(*chosen))));
    // Solving what was loaded shows that the memo holds a complete problem, and the answer
    // expected is that its solution is unique.
    driver.click(QStringLiteral("Button1"));
    QCOMPARE(driver.memoText(3), QStringLiteral("一意解です。\n\n"));
}

void GeneratorWindowTest::missingListNamesItsPackage() {
    FormDriver driver;
    GeneratorWindow* window = openGenerator(driver);
    QTemporaryDir emptyRoot;
    // An empty folder as the root makes the list missing whatever packages the machine has
    // installed.
    window->setWordListRoot(emptyRoot.path());
    child<QComboBox>(window, "WordList")->setCurrentIndex(1); // kana, from skkdic
    QTest::mouseClick(child<QPushButton>(window, "StartButton"), Qt::LeftButton);
    QTRY_VERIFY(!window->isRunning());
    QVERIFY2(status(window).contains(QStringLiteral("skkdic")), qPrintable(status(window)));
    QVERIFY(status(window).contains(QStringLiteral("インストール")));
    // The failed run must leave the window ready for another try.
    QVERIFY(child<QPushButton>(window, "StartButton")->isEnabled());
}

// Ten thousand words give fifty million pairs: the run goes on far longer than the test.
void GeneratorWindowTest::stopEndsALongRun() {
    QStringList many;
    const QString letters = QStringLiteral("abcdefghij");
    for (int n = 0; n < 10000; ++n) {
        QString word;
        // The four decimal digits of n become letters, the lowest first: 7 gives "haaa" and 1234
        // gives "edcb". Four digits cover 0 to 9999, so no word occurs twice.
        for (int k = n, i = 0; i < 4; ++i, k /= 10) {
            word += letters[k % 10];
        }
        many << word;
    }
    FormDriver driver;
    GeneratorWindow* window = openGenerator(driver);
    chooseFile(window, writeWords(m_folder, QStringLiteral("many.txt"), many));
    child<QSpinBox>(window, "MaxPuzzles")->setValue(0);
    auto* start = child<QPushButton>(window, "StartButton");
    auto* stop = child<QPushButton>(window, "StopButton");
    QTest::mouseClick(start, Qt::LeftButton);
    // This is checked straight after the click, before further waiting: the run counts as started,
    // and the start button is locked, by the time the click handler has returned.
    QVERIFY(window->isRunning());
    QVERIFY(!start->isEnabled());
    QTRY_VERIFY(status(window).startsWith(QStringLiteral("作問中")));
    QTest::mouseClick(stop, Qt::LeftButton);
    // The run would take far longer by itself, so ending within two seconds can be put down to the
    // stop button.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 2000);
    QVERIFY2(status(window).startsWith(QStringLiteral("停止しました")), qPrintable(status(window)));
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
}

// 参照… runs the same file dialog as the main window's, in the folder of the file named.
void GeneratorWindowTest::wordFileChosenInTheJapaneseDialog() {
    // A folder used by no other test, so opening in it cannot come from a folder remembered
    // earlier.
    QTemporaryDir folder;
    const QString words = writeWords(folder, QStringLiteral("単語.txt"), smallList);
    FormDriver driver;
    GeneratorWindow* window = openGenerator(driver);
    // 前の.txt is never created: only the folder part of the path matters for where the dialog
    // opens.
    chooseFile(window, folder.filePath(QStringLiteral("前の.txt")));
    QString openedIn;
    bool japaneseList = false;
    // Queued before the click, because the click does not return until the dialog it opens has
    // been closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("no file dialog");
            return;
        }
        openedIn = dialog->directory().absolutePath();
        // The cast gives null for any other proxy model, which leaves the flag false.
        japaneseList = qobject_cast<veltrum::JapaneseFileDetails*>(dialog->proxyModel());
        dialog->selectFile(words);
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(child<QPushButton>(window, "ChooseWordFile"), Qt::LeftButton);
    QCOMPARE(openedIn, QDir(folder.path()).absolutePath());
    QVERIFY(japaneseList);
    QCOMPARE(child<QLineEdit>(window, "WordFile")->text(), words);
}

// Each row's grade is the one the deduction engine gives its puzzle; the filter keeps only
// the grades chosen.
void GeneratorWindowTest::gradeColumnAndFilter() {
    FormDriver driver;
    GeneratorWindow* window = openGenerator(driver);
    chooseFile(window, writeWords(m_folder, QStringLiteral("graded.txt"), smallList));
    child<QSpinBox>(window, "MaxPuzzles")->setValue(0);
    const auto run = [&] {
        QTest::mouseClick(child<QPushButton>(window, "StartButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
    };
    const auto gradeOf = [](const QString& shown,
                            const std::vector<veltrum::GeneratedPuzzle>& all) {
        for (const veltrum::GeneratedPuzzle& p : all) {
            if (shownAs(p) == shown) {
                // The expected grade is worked out afresh from the puzzle's own lines, so the
                // table's text is checked against the engine and not against itself.
                return veltrum::deduction::explainPuzzle(veltrum::puzzleProblemLines(p)).grade;
            }
        }
        qFatal("a row the generator did not find: %s", qPrintable(shown));
    };
    const std::vector<veltrum::GeneratedPuzzle> all = generatedByDefault();
    const QAbstractItemModel* model = child<QTableView>(window, "Puzzles")->model();
    const int gradeColumn = 5;
    // This guards the column number: if the columns are rearranged, the test fails here and not in
    // a puzzling comparison of grades.
    QCOMPARE(model->headerData(gradeColumn, Qt::Horizontal).toString(), QStringLiteral("級"));
    run();
    QCOMPARE(model->rowCount(), static_cast<int>(all.size()));
    int byReasoning = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const veltrum::deduction::Grade grade =
            gradeOf(model->index(row, 1).data().toString(), all);
        QCOMPARE(model->index(row, gradeColumn).data().toString(),
                 QString::fromUtf8(grade == veltrum::deduction::Grade::Beginner       ? "初級"
                                   : grade == veltrum::deduction::Grade::Intermediate ? "中級"
                                   : grade == veltrum::deduction::Grade::Advanced     ? "上級"
                                                                                      : "難問"));
        // The comparison relies on the order of the enumerators, Beginner and Intermediate being
        // the lowest. The count is what the filtered run has to show.
        byReasoning += grade <= veltrum::deduction::Grade::Intermediate ? 1 : 0;
    }
    child<QComboBox>(window, "Grades")->setCurrentIndex(1); // 初級・中級
    // The words and the limit are unchanged and only the filter differs, so the second run must
    // give exactly the rows counted above.
    run();
    QCOMPARE(model->rowCount(), byReasoning);
    for (int row = 0; row < model->rowCount(); ++row) {
        QVERIFY(gradeOf(model->index(row, 1).data().toString(), all) <=
                veltrum::deduction::Grade::Intermediate);
    }
}

QTEST_MAIN(GeneratorWindowTest)
#include "generatorwindow_test.moc"
