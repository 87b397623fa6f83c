// The equation window driven through its widgets: solving, the solved layout, cancel and
// superseded searches, bad input, saving, and the solution list's model.
#include "scripteddialogs.h"
#include "ui/equation/equationsaverun.h"
#include "ui/equation/equationsolutionmodel.h"
#include "ui/equation/equationwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/main/startup.h"
#include "ui/shared/phrasebreaks.h"
#include "ui/shared/textconversion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <string>
#include <vector>

using veltrum::EquationSolutionModel;
using veltrum::EquationWindow;
using veltrum::testing::ScriptedDialogs;

namespace {

// A puzzle whose search would run for hours: sixteen free symbols in base 16.
const QString endlessPuzzle = QStringLiteral("ABCDEFGH + IJKLMNOP = IJKLMNOP + ABCDEFGH");

// A 虫食い算 long multiplication with one solution: 12 × 34 = 408.
const QString layoutPuzzle = QStringLiteral("  1□\n"
                                            "× □4\n"
                                            "----\n"
                                            "  □8\n"
                                            " □6\n"
                                            "----\n"
                                            " □□8\n");

// Owns an equation window with its scripted dialogs and works it through named controls, as a user
// would. start() returns while the search may still be running; solve() waits for its end. Answers
// for dialogs must be queued in dialogs before the click that opens them.
class WindowDriver {
public:
    WindowDriver() : window(dialogs) {
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    // Looks a control up by its object name. A missing one ends the whole test program with that
    // name in the message, so callers use the pointer without a check.
    template <class Widget> Widget* find(const char* name) const {
        auto* widget = window.findChild<Widget*>(QLatin1String(name));
        if (!widget) {
            qFatal("no control named %s", name);
        }
        return widget;
    }
    QPlainTextEdit* memo() const { return find<QPlainTextEdit>("equationMemo"); }
    // The message as written, without the word joiners that keep its phrases whole.
    QString status() const {
        return find<QLabel>("statusLabel")->text().remove(veltrum::wordJoiner);
    }
    QString layoutText() const { return find<QPlainTextEdit>("layoutView")->toPlainText(); }
    QAbstractItemModel* model() const { return find<QTableView>("solutionTable")->model(); }
    int rows() const { return model()->rowCount(); }
    QString row(int r) const {
        return model()->index(r, EquationSolutionModel::SolutionColumn).data().toString();
    }
    void click(const char* button) const {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }

    // Sets text, base and leading-zero rule on each call, so rules from an earlier puzzle do not
    // carry over when a test uses one driver several times. It does not wait: the search, if one
    // began, is still to be awaited by the caller.
    void start(const QString& puzzle, int base = 10, bool leadingZero = false) const {
        memo()->setPlainText(puzzle);
        find<QSpinBox>("baseBox")->setValue(base);
        find<QCheckBox>("leadingZeroBox")->setChecked(leadingZero);
        click("solveButton");
    }
    // Solves and waits for the search to end.
    bool solve(const QString& puzzle, int base = 10, bool leadingZero = false) const {
        start(puzzle, base, leadingZero);
        // qWaitFor keeps the event loop running, which lets results reach the window meanwhile.
        // The result is false if the search still runs after 30 seconds. Refused input also gives
        // true, since no search is running then, so true does not mean that solutions were found.
        return QTest::qWaitFor([this] { return !window.isSearching(); }, 30000);
    }

    // Declared before window because the window is constructed with it; members are destroyed in
    // reverse order, so the dialogs also outlast the window.
    ScriptedDialogs dialogs;
    EquationWindow window;
    bool exposed = false;
};

// Counts the rows a view asked to be drawn.
class RowCountingProxy : public QIdentityProxyModel {
public:
    // data() is const in the model interface, hence the mutable set. Counting just the display
    // role leaves out rows asked for fonts or alignment alone, and a set counts a row once however
    // often it is painted.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            rowsAsked.insert(index.row());
        }
        return QIdentityProxyModel::data(index, role);
    }
    mutable QSet<int> rowsAsked;
};

// Gives an empty array when the file cannot be opened, so a comparison with expected bytes fails
// instead of crashing.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the test of the same name, which then runs once for each row; initTestCase runs once before them
// all.
class EquationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { veltrum::startApplication(*qApp); }

    void menuOpensOneWindow();
    void solves_data();
    void solves();
    void solvedLayoutIsShownWithItsDigits();
    void solvedDivisionIsShownByItsColumns();
    void rulesComeFromTheControls();
    void cancelStopsALongSearchWhileTypingGoesOn();
    void supersededSearchIsNeverShown();
    void controlsKeepTheirPlaces();
    void closingCancelsTheSearch();
    void badInputRunsNoSearch_data();
    void badInputRunsNoSearch();
    void saves_data();
    void saves();
    void saveFailureIsReported();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void cancelledSaveLeavesTheFileAsItWas();
    void modelHoldsMillionsWithoutBuildingRows();
    void packedDigitsComeBackUnchanged_data();
    void packedDigitsComeBackUnchanged();
};

void EquationWindowTest::menuOpensOneWindow() {
    ScriptedDialogs dialogs;
    veltrum::TForm1 form(&dialogs);
    form.show();
    QAction* item = form.findChild<QAction*>(QStringLiteral("EquationWindow1"));
    QVERIFY(item);
    item->trigger();
    auto* opened = form.findChild<EquationWindow*>();
    // The window is a child object of the form, which is how findChild reaches it, yet a top-level
    // window on screen.
    QVERIFY(opened && opened->isVisible() && opened->isWindow());
    opened->close();
    // Closing must hide the window and not destroy it: the second trigger has to bring back the
    // same object, so the count stays 1 and the old pointer is visible again.
    item->trigger();
    QCOMPARE(form.findChildren<EquationWindow*>().size(), 1);
    QVERIFY(opened->isVisible());
}

void EquationWindowTest::solves_data() {
    QTest::addColumn<QString>("puzzle");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("firstRows");

    QTest::newRow("addition") << "SEND + MORE = MONEY"
                              << "一意解です。" << QStringList{"9567 + 1085 = 10652"};
    // Gives neither message nor rows: solves() then takes both from the number and order of the
    // engine's solutions.
    QTest::newRow("multiplication, full-width") << "ＡＢ × Ｃ ＝ ＤＥＦ"
                                                << "" << QStringList{};
    // The window shows × and ÷ however they were typed; files and the command line keep * and /.
    QTest::newRow("times typed as *") << "AB * 3 = 36"
                                      << "一意解です。" << QStringList{"12 × 3 = 36"};
    QTest::newRow("divided typed as ÷") << "AB ÷ 3 = 12"
                                        << "一意解です。" << QStringList{"36 ÷ 3 = 12"};
    QTest::newRow("no solution") << "A + A = A"
                                 << "解はありません。" << QStringList{};
}

// Every solution the window lists is one the engine hands out, in the same order.
void EquationWindowTest::solves() {
    QFETCH(QString, puzzle);
    QFETCH(QString, status);
    QFETCH(QStringList, firstRows);
    WindowDriver driver;
    QVERIFY(driver.solve(puzzle));

    // The engine takes code page 932 lines, so the text is split and converted here before it is
    // solved a second time without the window.
    std::vector<std::string> lines;
    for (const QString& line : puzzle.split(u'\n')) {
        lines.push_back(veltrum::toCp932(line));
    }
    // Runs on solvePuzzle's default rules, so the comparison holds as long as these agree with the
    // defaults of start(): base 10, no leading zero.
    const veltrum::equation::SolveResult expected = veltrum::equation::solvePuzzle(lines);
    QVERIFY(!expected.error);
    QCOMPARE(driver.rows(), static_cast<int>(expected.solutions.size()));
    for (int r = 0; r < driver.rows(); ++r) {
        // The engine's line goes through withWindowSigns before comparing, because the window
        // shows × and ÷ where the engine writes * and /.
        QCOMPARE(driver.row(r),
                 veltrum::fromCp932(veltrum::withWindowSigns(
                     veltrum::equation::solutionLine(*expected.puzzle, expected.solutions[r]))));
        QCOMPARE(driver.model()->index(r, EquationSolutionModel::NumberColumn).data().toInt(),
                 r + 1);
    }
    for (int r = 0; r < firstRows.size(); ++r) {
        QCOMPARE(driver.row(r), firstRows[r]);
    }
    if (!status.isEmpty()) {
        QCOMPARE(driver.status(), status);
    } else {
        QCOMPARE(driver.status(), QStringLiteral("%1個の解があります。").arg(driver.rows()));
    }
    // Saving is on after any finished search, also for an empty list as in the "no solution" row.
    QCOMPARE(driver.find<QPushButton>("saveButton")->isEnabled(), true);
    QCOMPARE(driver.find<QPushButton>("cancelButton")->isEnabled(), false);
}

// The first solution is selected and shown as printed: the layout, right-aligned, with every
// hidden digit filled in and the multiplier's digits the same unknowns as in its row.
void EquationWindowTest::solvedLayoutIsShownWithItsDigits() {
    WindowDriver driver;
    QVERIFY(driver.solve(layoutPuzzle));
    QCOMPARE(driver.status(), QStringLiteral("一意解です。"));
    QCOMPARE(driver.row(0), QStringLiteral("12 ; × 34 ; 48 ; 36 ; 408"));
    QCOMPARE(driver.layoutText(), QStringLiteral("   12\n"
                                                 "× 34\n"
                                                 "-----\n"
                                                 "   48\n"
                                                 "  36 \n"
                                                 "-----\n"
                                                 "  408"));

    // On screen too: the second partial product ends one column left of the first.
    auto* view = driver.find<QPlainTextEdit>("layoutView");
    // Finds the x position just after the last visible character of a row. Trailing blanks are
    // part of the text, so the end is the trimmed length plus the indent: "  36 " gives 2 + 2 = 4,
    // while "   48" gives 2 + 3 = 5.
    const auto rightEdge = [view](int row) {
        const QTextBlock block = view->document()->findBlockByNumber(row);
        const int end = static_cast<int>(block.text().trimmed().size() +
                                         block.text().indexOf(block.text().trimmed()));
        return block.layout()->lineAt(0).cursorToX(end);
    };
    // The width of a digit in the view's own font; half a pixel of rounding is allowed below.
    // Comparing pixels catches a proportional font, which would pass the text comparison and still
    // misalign the columns.
    const qreal column = QFontMetricsF(view->font()).horizontalAdvance(u'0');
    QVERIFY(qAbs(rightEdge(3) - rightEdge(4) - column) < 0.5);
}

// A long division typed in full width is shown one column a digit: the product under its
// quotient digit, one column left of the dividend's end, the rest and the remainder under it.
void EquationWindowTest::solvedDivisionIsShownByItsColumns() {
    WindowDriver driver;
    QVERIFY(driver.solve(QStringLiteral("　　　　　２□\n"
                                        "□□）１３１６\n"
                                        "　　　　□□\n"
                                        "　　　　──\n"
                                        "　　　　□□□\n"
                                        "　　　　３□□\n"
                                        "　　　　───\n"
                                        "　　　　　　０")));
    // The figures behind the layout: 47 × 2 = 94 is taken from 131 and leaves 37; with the 6
    // brought down that is 376 = 47 × 8, and nothing remains.
    QCOMPARE(driver.status(), QStringLiteral("一意解です。"));
    QCOMPARE(driver.row(0), QStringLiteral("28 ; 47 ) 1316 ; 94 ; 376 ; 376 ; 0"));
    QCOMPARE(driver.layoutText(), QStringLiteral("       28\n"
                                                 "     ----\n"
                                                 "47 ) 1316\n"
                                                 "      94 \n"
                                                 "      -- \n"
                                                 "      376\n"
                                                 "      376\n"
                                                 "      ---\n"
                                                 "        0"));
    auto* view = driver.find<QPlainTextEdit>("layoutView");
    const auto rightEdge = [view](int row) {
        const QTextBlock block = view->document()->findBlockByNumber(row);
        const int end = static_cast<int>(block.text().trimmed().size() +
                                         block.text().indexOf(block.text().trimmed()));
        return block.layout()->lineAt(0).cursorToX(end);
    };
    const qreal column = QFontMetricsF(view->font()).horizontalAdvance(u'0');
    // Row 2 is the dividend and ends at character 9, row 3 is 94 and ends at 8, and row 8 is the
    // remainder, ending at 9 again. Rows count from 0 and include the rules drawn with hyphens.
    QVERIFY(qAbs(rightEdge(2) - rightEdge(3) - column) < 0.5);
    QVERIFY(qAbs(rightEdge(2) - rightEdge(8)) < 0.5);
}

// The base and the leading-zero rule reach the engine: the same text has other solutions
// under other rules.
void EquationWindowTest::rulesComeFromTheControls() {
    const QString puzzle = QStringLiteral("A + B = CD");
    WindowDriver driver;
    QStringList counts;
    // One driver serves all three rounds, so a control whose change went unnoticed would show as a
    // wrong count. With leading zeros allowed, for example, 1 + 2 = 03 becomes a solution; in base
    // 8, 4 + 7 = 13 does.
    for (const auto& [base, leadingZero] : {std::pair{10, false}, {10, true}, {8, false}}) {
        QVERIFY(driver.solve(puzzle, base, leadingZero));
        const std::vector<std::string> lines{veltrum::toCp932(puzzle)};
        const auto expected = veltrum::equation::countSolutions(
            *veltrum::equation::parsePuzzle(lines, {base, leadingZero}).puzzle, 0);
        QCOMPARE(driver.rows(), static_cast<int>(expected.count));
        counts << QString::number(driver.rows());
    }
    // removeDuplicates returns how many entries it took out, so 0 means that all counts differ.
    // Without this, the test could pass on a puzzle that does not tell the rules apart.
    QCOMPARE(counts.removeDuplicates(), 0); // the three rules give three different lists
}

void EquationWindowTest::cancelStopsALongSearchWhileTypingGoesOn() {
    WindowDriver driver;
    driver.start(endlessPuzzle, 16, true);
    // Checked straight after the click, with no event loop in between: the window must count as
    // searching as soon as start() returns.
    QVERIFY(driver.window.isSearching());
    QVERIFY(driver.find<QPushButton>("cancelButton")->isEnabled());
    QTRY_VERIFY(driver.rows() > 0); // solutions arrive while it runs

    // The memo takes keys while the search goes on, and the search goes on undisturbed.
    driver.memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(driver.memo(), Qt::Key_Return);
    QTest::keyClicks(driver.memo(), QStringLiteral("# note"));
    QVERIFY(driver.memo()->toPlainText().endsWith(QStringLiteral("# note")));
    QVERIFY(driver.status().startsWith(QStringLiteral("探索中")));
    QVERIFY(driver.window.isSearching());

    driver.click("cancelButton");
    QTRY_VERIFY(!driver.window.isSearching());
    // Taken after the search has ended, so it is the final count. The message must name the same
    // number, which fails if a block of solutions is added to the list after the message was
    // written.
    const int kept = driver.rows();
    QCOMPARE(driver.status(),
             QStringLiteral("中止しました。それまでに%1個の解が見つかりました。").arg(kept));
    // Runs the event loop a little longer, so that a result still queued from the search would be
    // delivered and change the row count.
    QTest::qWait(100);
    QCOMPARE(driver.rows(), kept); // nothing arrives after the cancel
    QVERIFY(!driver.find<QPushButton>("cancelButton")->isEnabled());
    // What was found before the cancel can still be saved.
    QVERIFY(driver.find<QPushButton>("saveButton")->isEnabled());
}

// Neither the progress bar nor a message of several lines moves the controls: a click aimed
// at 中止 while a search runs lands on it.
void EquationWindowTest::controlsKeepTheirPlaces() {
    QTemporaryDir folder;
    WindowDriver driver;
    const auto places = [&driver] {
        // A change of text or visibility only posts a layout request. Handling these now makes the
        // geometry current; otherwise the old rectangles would be read and a moved control missed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QRect> rects;
        for (const char* name : {"equationMemo", "leadingZeroBox", "baseBox", "solveButton",
                                 "cancelButton", "solutionTable", "saveButton"}) {
            const auto* widget = driver.find<QWidget>(name);
            // Positions are taken relative to the window, so nested containers do not matter; the
            // size is compared as well, which catches a control that stays put but shrinks.
            rects << QRect(widget->mapTo(&driver.window, QPoint()), widget->size());
        }
        return rects;
    };
    const QList<QRect> before = places();

    driver.start(endlessPuzzle, 16, true);
    QTRY_VERIFY(driver.rows() > 0);
    QVERIFY(driver.find<QWidget>("progressBar")->isVisible());
    QCOMPARE(places(), before);
    driver.click("cancelButton");
    QTRY_VERIFY(!driver.window.isSearching());
    QVERIFY(driver.status().startsWith(QStringLiteral("中止しました。")));
    QCOMPARE(places(), before);

    QVERIFY(driver.solve(QStringLiteral("SEND + MORE = MONEY")));
    // The long file name makes the save message long enough to test the room kept for it. The
    // answer is queued before the click that opens the dialog.
    driver.dialogs.fileAnswers << folder.filePath(
        QStringLiteral("とても長い名前の解のファイル.txt"));
    driver.click("saveButton");
    QTRY_VERIFY(!driver.window.isSaving());
    QVERIFY(driver.status().contains(u'\n')); // the outcome of the search and of the save
    QCOMPARE(places(), before);

    // The emoji has no code page 932 form, which brings up the long message that names the
    // character and asks for a replacement.
    driver.start(QStringLiteral("AB + CD = E😀F"));
    QCOMPARE(places(), before);
    // The longest message, three lines, is shown whole inside the window.
    const auto* message = driver.find<QLabel>("statusLabel");
    // heightForWidth gives the height the wrapped text needs at the label's present width; more
    // than the label's height would mean lines cut off.
    QVERIFY(message->heightForWidth(message->width()) <= message->height());
    QVERIFY(message->geometry().bottom() < driver.window.height());
}

void EquationWindowTest::supersededSearchIsNeverShown() {
    WindowDriver driver;
    driver.start(endlessPuzzle, 16, true);
    QTRY_VERIFY(driver.rows() > 0);
    // Solve is clicked while the first search still runs, with no cancel in between. The window
    // itself has to give up the old search, and its rows already listed must go.
    QVERIFY(driver.solve(QStringLiteral("SEND + MORE = MONEY")));
    // Time for late results of the old search to arrive: one of them would make more than one row
    // or change the status.
    QTest::qWait(100);
    QCOMPARE(driver.rows(), 1);
    QCOMPARE(driver.row(0), QStringLiteral("9567 + 1085 = 10652"));
    QCOMPARE(driver.status(), QStringLiteral("一意解です。"));
}

void EquationWindowTest::closingCancelsTheSearch() {
    WindowDriver driver;
    driver.start(endlessPuzzle, 16, true);
    QVERIFY(driver.window.isSearching());
    driver.window.close();
    QVERIFY(!driver.window.isSearching()); // cancelled and waited for before close returns
    // The window object outlives its closing here, because the driver owns it, so its status can
    // still be read.
    QVERIFY(driver.status().startsWith(QStringLiteral("中止しました")));
}

void EquationWindowTest::badInputRunsNoSearch_data() {
    QTest::addColumn<QString>("puzzle");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("cursorLine");   // from 0
    QTest::addColumn<int>("cursorColumn"); // from 0

    // The message counts from 1, the cursor from 0. "SEND + MORE" has 11 characters, so the
    // missing sign is reported at character 12 and the cursor goes to column 11, the end of the
    // line.
    QTest::newRow("no equals sign") << "SEND + MORE = MONEY\nSEND + MORE"
                                    << "2行目 12文字目: 等号（＝）がありません。" << 1 << 11;
    QTest::newRow("operator at the end") << "# comment\nＡＢ＋ＣＤ＝ＥＦ＋"
                                         << "2行目 9文字目: 演算子の右に語がありません。" << 1 << 8;
    QTest::newRow("not code page 932")
        << "AB + CD = EF\nAB + CD = E😀F"
        << "「😀」（U+1F600）はシフトJIS（コードページ932）で表せない文字です。"
           "この文字を消すか、別の文字に置き換えてください。"
        << 1 << 11;
}

void EquationWindowTest::badInputRunsNoSearch() {
    QFETCH(QString, puzzle);
    QFETCH(QString, message);
    QFETCH(int, cursorLine);
    QFETCH(int, cursorColumn);
    WindowDriver driver;
    QVERIFY(driver.solve(QStringLiteral("SEND + MORE = MONEY"))); // a list to be replaced
    driver.start(puzzle);
    // No waiting here: the input has to be refused within the click itself, before any search
    // begins.
    QVERIFY(!driver.window.isSearching());
    QCOMPARE(driver.status(), message);
    // The earlier solution must go along with its layout and the right to save. Otherwise the old
    // result would stand beside a puzzle it does not belong to.
    QCOMPARE(driver.rows(), 0);
    QVERIFY(driver.layoutText().isEmpty());
    QVERIFY(!driver.find<QPushButton>("saveButton")->isEnabled());
    const QTextCursor cursor = driver.memo()->textCursor();
    QCOMPARE(cursor.blockNumber(), cursorLine);
    QCOMPARE(cursor.positionInBlock(), cursorColumn);
}

void EquationWindowTest::saves_data() {
    QTest::addColumn<int>("encodingItem");
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("code page 932") << 0 << QByteArray("CP932");
    QTest::newRow("UTF-8") << 1 << QByteArray("UTF-8");
}

void EquationWindowTest::saves() {
    QFETCH(int, encodingItem);
    QFETCH(QByteArray, codec);
    QTemporaryDir folder;
    WindowDriver driver;
    // With C = 8 the other two digits add up to 8. 4 + 4 would give two letters one digit, and 0 +
    // 8 would take the digit of C and start a number with 0, which leaves six solutions.
    QVERIFY(driver.solve(QStringLiteral("ＡＢ＋ＢＡ＝ＣＣ\nＣ＝８")));
    driver.find<QComboBox>("encodingBox")->setCurrentIndex(encodingItem);
    const QString path = folder.filePath(QStringLiteral("解.txt"));
    driver.dialogs.fileAnswers << path;
    driver.click("saveButton");
    QTRY_VERIFY(!driver.window.isSaving());
    QVERIFY(driver.dialogs.messages.isEmpty());
    // The outcome of the save is added on a new line below that of the search, so just the end of
    // the status is compared.
    QVERIFY(driver.status().endsWith(QStringLiteral("\n保存しました: ") + path));

    const QByteArray bytes = readFile(path);
    // Lines end in CR LF in both encodings, and an empty line parts the solutions from the closing
    // count. Reading and comparing raw bytes keeps a line-end conversion from going unnoticed.
    const QString expected = QStringLiteral("17 + 71 = 88 ; 8 = 8\r\n"
                                            "26 + 62 = 88 ; 8 = 8\r\n"
                                            "35 + 53 = 88 ; 8 = 8\r\n"
                                            "53 + 35 = 88 ; 8 = 8\r\n"
                                            "62 + 26 = 88 ; 8 = 8\r\n"
                                            "71 + 17 = 88 ; 8 = 8\r\n"
                                            "\r\n"
                                            "6個の解があります。\r\n");
    const QByteArray wanted = codec == "UTF-8"
                                  ? expected.toUtf8()
                                  : QByteArray::fromStdString(veltrum::toCp932(expected));
    QCOMPARE(bytes, wanted);
}

void EquationWindowTest::saveFailureIsReported() {
    WindowDriver driver;
    QVERIFY(driver.solve(QStringLiteral("SEND + MORE = MONEY")));
    // The parent folder does not exist, so the file cannot be created there.
    const QString path = QDir::temp().filePath(QStringLiteral("no-such-folder-/x/解.txt"));
    driver.dialogs.fileAnswers << path;
    driver.click("saveButton");
    QTRY_VERIFY(!driver.window.isSaving());
    QCOMPARE(driver.dialogs.messages.size(), 1);
    // Only the fixed head and the path are compared; the reason that follows is left open.
    QVERIFY(driver.dialogs.messages[0].startsWith(QStringLiteral("解を保存できませんでした。\n") +
                                                  path + u'\n'));
    QVERIFY(!QFile::exists(path));
}

void EquationWindowTest::saveAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("no keeps the file") << false;
    QTest::newRow("yes replaces it") << true;
}

void EquationWindowTest::saveAsksBeforeReplacing() {
    QFETCH(bool, answer);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keep.txt"));
    QFile old(path);
    // Checks the number of bytes written, so that a later mismatch cannot come from a badly
    // prepared file.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("KEEP ME\n") == 8);
    old.close();
    WindowDriver driver;
    QVERIFY(driver.solve(QStringLiteral("SEND + MORE = MONEY")));
    driver.dialogs.fileAnswers << path;
    // Queued before the click, like the path: the question comes up while the save is being
    // started.
    driver.dialogs.answers << answer;
    driver.click("saveButton");
    QTRY_VERIFY(!driver.window.isSaving());
    QCOMPARE(driver.dialogs.questions,
             QStringList{QStringLiteral("「keep.txt」はすでにあります。\n置き換えますか？")});
    // One check for both data rows: the old content must still be there exactly when the answer
    // was no.
    QCOMPARE(readFile(path) == QByteArray("KEEP ME\n"), !answer);
    QVERIFY(driver.dialogs.messages.isEmpty());
}

void EquationWindowTest::cancelledSaveLeavesTheFileAsItWas() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("solutions.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
    old.close();

    const std::vector<std::string> lines{"SEND + MORE = MONEY"};
    const auto parsed = veltrum::equation::parsePuzzle(lines);
    veltrum::PackedSolutions many(8, 10);
    // One digit for each letter in order of first appearance, S E N D M O R Y, which spells 9567 +
    // 1085 = 10652.
    const std::uint8_t digits[8] = {9, 5, 6, 7, 1, 0, 8, 2};
    for (int i = 0; i < 100'000; ++i) { // several blocks of text
        many.append(digits);
    }
    veltrum::EquationSaveRun save(*parsed.puzzle, many, "", veltrum::TextEncoding::Utf8,
                                  QFile::encodeName(path).toStdString());
    QSignalSpy finished(&save, &veltrum::EquationSaveRun::finished);
    // Cancelling before start() makes the outcome certain: a cancel sent to a running save could
    // come too late on a fast machine. The spy is set up earlier still, so that the signal cannot
    // be missed.
    save.cancel();
    save.start();
    QVERIFY(finished.wait());
    QCOMPARE(save.outcome(), veltrum::EquationSaveRun::Outcome::Cancelled);
    QCOMPARE(readFile(path), QByteArray("old\n"));
    // The old file alone must be listed, so a partly written file left beside it would fail the
    // test.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"solutions.txt"});
}

// Three million solutions cost a few bytes each, and a view draws only the rows it shows.
void EquationWindowTest::modelHoldsMillionsWithoutBuildingRows() {
    const std::vector<std::string> lines{"SEND + MORE = MONEY"};
    const auto parsed = veltrum::equation::parsePuzzle(lines);
    EquationSolutionModel model;
    model.reset(*parsed.puzzle);
    constexpr int count = 3'000'000;
    veltrum::PackedSolutions block(8, 10);
    for (int i = 0; i < count; ++i) {
        // The last letter, Y, runs through 0 to 9 so that rows differ. Most of these are no true
        // sums, which is fine, since the model just shows the digits it holds. Row 2,999,999 ends
        // in 9 and so reads 10659.
        const std::uint8_t digits[8] = {9, 5, 6, 7, 1, 0, 8, static_cast<std::uint8_t>(i % 10)};
        block.append(digits);
    }
    model.append(block);
    QCOMPARE(model.rowCount(), count);
    // Ten digit values need 4 bits, and 8 × 4 bits are 4 bytes, so three million rows take about
    // 12 MB.
    QCOMPARE(model.solutions().bytesPerSolution(), std::size_t(4)); // eight 4-bit digits
    QCOMPARE(model.index(count - 1, EquationSolutionModel::SolutionColumn).data().toString(),
             QStringLiteral("9567 + 1085 = 10659"));

    // Stands between model and view and notes which rows the view asks for. It is declared before
    // the view, so it is destroyed after it.
    RowCountingProxy proxy;
    proxy.setSourceModel(&model);
    QTableView view;
    view.setModel(&proxy);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.scrollToBottom();
    QTest::qWait(50);
    // The last row shows that the scrolling took effect; without this check, a view that drew
    // nothing would pass the limit below.
    QVERIFY(proxy.rowsAsked.contains(count - 1));
    QVERIFY(proxy.rowsAsked.size() < 100);
}

void EquationWindowTest::packedDigitsComeBackUnchanged_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("unknowns");
    QTest::addColumn<int>("bytesPerSolution");
    // A digit takes the bits its base needs, and a row is rounded up to whole bytes: 11 × 1 bits
    // make 2 bytes, 9 × 4 = 36 bits make 5, 16 × 4 = 64 make 8, and 7 × 6 = 42 make 6.
    QTest::newRow("base 2, bits across bytes") << 2 << 11 << 2;
    QTest::newRow("base 10, odd count") << 10 << 9 << 5;
    QTest::newRow("base 16, full nibbles") << 16 << 16 << 8;
    QTest::newRow("base 36, six bits") << 36 << 7 << 6;
    QTest::newRow("fixed digits only") << 10 << 0 << 0;
}

// Every digit, the largest included, survives packing in every row, also after blocks join.
void EquationWindowTest::packedDigitsComeBackUnchanged() {
    QFETCH(int, base);
    QFETCH(int, unknowns);
    QFETCH(int, bytesPerSolution);
    std::vector<veltrum::equation::Assignment> rows;
    for (int r = 0; r < 50; ++r) {
        veltrum::equation::Assignment digits;
        for (int u = 0; u < unknowns; ++u) {
            digits.push_back(
                static_cast<std::uint8_t>((r * 7 + u * 3 + (r == 1 ? base - 1 : 0)) % base));
        }
        rows.push_back(digits);
    }
    veltrum::PackedSolutions first(unknowns, base);
    veltrum::PackedSolutions second(unknowns, base);
    // Rows 0 to 19 go into the first block and 20 to 49 into the second; joining them must keep
    // that order, since row r is compared with rows[r] below.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        (r < 20 ? first : second).append(rows[r]);
    }
    first.append(second);
    // With no unknowns a row takes 0 bytes, yet the size must still be 50, so it cannot be worked
    // out from the bytes stored.
    QCOMPARE(first.size(), rows.size());
    QCOMPARE(first.bytesPerSolution(), std::size_t(bytesPerSolution));
    // Reused for all rows, so unpack() has to replace the old content and not add to it.
    veltrum::equation::Assignment unpacked;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        first.unpack(r, unpacked);
        QCOMPARE(unpacked, rows[r]);
    }
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(EquationWindowTest)
#include "equationwindow_test.moc"
