// The 作問 window's 虫食い算 page: a run makes puzzles with one solution each, a double-click
// puts one into the equation window, 印刷 writes a PDF, a bad computation is named, and stop
// ends a run that would go on for long.
#include "equation/engine.h"
#include "formdriver.h"
#include "ui/generator/generatorwindow.h"
#include "ui/generator/makerpage.h"
#include "ui/shared/textconversion.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using veltrum::GeneratorWindow;
using veltrum::MakerPage;
using veltrum::testing::FormDriver;

namespace {

// Opens the window through its menu action and waits until it is exposed, so that later mouse
// events reach a page that is really shown. A failed wait ends the whole test program through
// qFatal, because QVERIFY returns without a value and cannot be used in a function that returns
// one.
MakerPage* openMaker(const FormDriver& driver) {
    driver.find<QAction>(QStringLiteral("Generator1"))->trigger();
    auto* window = driver.find<GeneratorWindow>(QStringLiteral("GeneratorWindow"));
    if (!QTest::qWaitForWindowExposed(window)) {
        qFatal("the generator window did not show");
    }
    return window->makerPage();
}

// Matches both the widget class and the object name, so a renamed control and one changed to
// another class both end in qFatal. Callers can therefore use the result without a null check.
template <class Widget> Widget* child(const MakerPage* page, const char* name) {
    auto* widget = page->findChild<Widget*>(QLatin1String(name));
    if (!widget) {
        qFatal("no control named %s", name);
    }
    return widget;
}

QString status(const MakerPage* page) {
    return child<QLabel>(page, "MakerStatus")->text();
}

// Solutions of the equation window's puzzle text, counted by the engine up to 2.
std::int64_t solutionsOf(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        lines.push_back(veltrum::toCp932(line));
    }
    const auto parsed = veltrum::equation::parsePuzzle(lines);
    // A limit of 2 is enough to tell one solution from several without counting them all. Text
    // that does not parse gives -1, which a comparison with 1 also rejects.
    return parsed.puzzle ? veltrum::equation::countSolutions(*parsed.puzzle, 2).count : -1;
}

} // namespace

class MakerPageTest : public QObject {
    Q_OBJECT
private slots:
    void makesUniquePuzzlesThatGoToTheEquationWindowAndToPaper();
    void namesAComputationItCannotRead();
    void stopEndsALongRun();
};

void MakerPageTest::makesUniquePuzzlesThatGoToTheEquationWindowAndToPaper() {
    FormDriver driver;
    MakerPage* page = openMaker(driver);
    child<QComboBox>(page, "MakerKind")->setCurrentIndex(2); // 掛け算
    child<QSpinBox>(page, "MakerCount")->setValue(3);
    child<QDoubleSpinBox>(page, "MakerBudget")->setValue(0);
    QTest::mouseClick(child<QPushButton>(page, "MakerStart"), Qt::LeftButton);
    // The run goes on while events are processed, so this polls instead of checking once. It
    // continues as soon as the run ends and fails after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), 20000);
    QCOMPARE(status(page), QStringLiteral("完了 3 問"));

    auto* table = child<QTableView>(page, "MadePuzzles");
    QCOMPARE(table->model()->rowCount(), 3);
    const QString preview = child<QPlainTextEdit>(page, "MakerPreview")->toPlainText();
    // No row has been clicked yet, so the run itself must have filled the preview.
    QCOMPARE(solutionsOf(preview), 1);

    // A double-click opens the equation window with the layout as its puzzle.
    const QModelIndex second = table->model()->index(1, 0);
    // visualRect gives viewport coordinates, so the events go to the viewport and not to the
    // table. Index 1 is the second of the three rows.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(second).center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(second).center());
    auto* equationMemo = driver.find<QPlainTextEdit>(QStringLiteral("equationMemo"));
    QTRY_VERIFY(!equationMemo->toPlainText().isEmpty());
    QCOMPARE(equationMemo->toPlainText(),
             child<QPlainTextEdit>(page, "MakerPreview")->toPlainText());
    QCOMPARE(solutionsOf(equationMemo->toPlainText()), 1);

    // The folder is deleted when this object is destroyed. The file object is declared later and
    // so is destroyed first, which closes the PDF before its folder goes.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("book.pdf"));
    // printTo reports failure as text, so an empty string means the PDF was written.
    QCOMPARE(page->printTo(pdf), QString());
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
}

void MakerPageTest::namesAComputationItCannotRead() {
    FormDriver driver;
    MakerPage* page = openMaker(driver);
    child<QLineEdit>(page, "MakerComputation")->setText(QStringLiteral("12 ÷ 0"));
    QTest::mouseClick(child<QPushButton>(page, "MakerStart"), Qt::LeftButton);
    // Checked directly after the click with no waiting: the division by zero has to be refused
    // within the click itself, before a run starts.
    QVERIFY(!page->isRunning());
    QCOMPARE(status(page), QStringLiteral("０では割れません。"));
}

void MakerPageTest::stopEndsALongRun() {
    FormDriver driver;
    MakerPage* page = openMaker(driver);
    child<QComboBox>(page, "MakerKind")->setCurrentIndex(2);
    child<QSpinBox>(page, "MakerCount")->setValue(1000);
    // 1000 puzzles at 600 each add up to 600,000, about seven days in seconds, so the run cannot
    // end by itself during the test.
    child<QDoubleSpinBox>(page, "MakerBudget")->setValue(600); // would take days
    QTest::mouseClick(child<QPushButton>(page, "MakerStart"), Qt::LeftButton);
    QVERIFY(page->isRunning());
    QTest::qWait(300); // well into the first puzzle's improvement
    QTest::mouseClick(child<QPushButton>(page, "MakerStop"), Qt::LeftButton);
    // The 5 second limit is far below the budget of a single puzzle, so stop has to interrupt the
    // one in progress and not wait for it to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), 5000);
    QVERIFY(status(page).startsWith(QStringLiteral("停止しました")));
}

QTEST_MAIN(MakerPageTest)
#include "makerpage_test.moc"
