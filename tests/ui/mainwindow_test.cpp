// The main window driven through its real widgets: layout, initial state, enabling, the
// solution view and navigation, clear and exit, memo lines, and the refusals of a solve.
#include "formdriver.h"
#include "solver/puzzlereader.h"
#include "ui/main/mainwindow.h"
#include "ui/shared/exceptionmessage.h"
#include "ui/shared/memoedit.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>

using veltrum::testing::FormDriver;

namespace {

// Counts how few of the ten buttons were enabled at once while it watched.
class EnablingWatcher : public QObject {
public:
    explicit EnablingWatcher(const FormDriver& driver) : m_driver(driver) {
        for (int n = 1; n <= 10; ++n) {
            driver.button(n)->installEventFilter(this);
        }
    }
    int fewestEnabled = 10;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            fewestEnabled =
                std::min(fewestEnabled, static_cast<int>(m_driver.buttonStates().count(u'1')));
        }
        return false;
    }

private:
    const FormDriver& m_driver;
};

// The program's cursor each time a watched button is disabled; -1 where none was set.
class CursorWatcher : public QObject {
public:
    explicit CursorWatcher(QWidget* button) { button->installEventFilter(this); }
    QList<int> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange &&
            !static_cast<QWidget*>(watched)->isEnabled()) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen << (cursor ? int(cursor->shape()) : -1);
        }
        return false;
    }
};

// Right edge of every displayed line of a memo, in the memo's own coordinates.
QList<qreal> lineRightEdges(QPlainTextEdit* memo) {
    QList<qreal> edges;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.textLength() > 0) {
                edges << line.cursorToX(line.textStart() + line.textLength());
            }
        }
    }
    return edges;
}

// The client area as drawn on screen, in logical pixels (device pixels at a scale of 1).
struct ClientPicture {
    explicit ClientPicture(const FormDriver& driver)
        : image(driver.form.centralWidget()->grab().toImage()),
          background(driver.form.centralWidget()->palette().color(QPalette::Window).rgb()),
          scale(image.devicePixelRatio()) {}

    QRgb at(int x, int y) const {
        return image.pixel(qFloor(x * scale), qFloor(y * scale)) & RGB_MASK;
    }
    bool plain(int x, int y) const { return at(x, y) == (background & RGB_MASK); }
    // Glyphs, not the light grey of frames and borders.
    static bool ink(QRgb pixel) { return qGray(pixel) < 160; }
    bool ink(int x, int y) const { return ink(at(x, y)); }
    // The rows of device pixels with glyphs in them, from the logical rows top to bottom and
    // columns left to right.
    QList<int> inkRowsOnScreen(int top, int bottom, int left, int right) const {
        const int ratio = qRound(scale);
        QList<int> rows;
        for (int y = top * ratio; y < (bottom + 1) * ratio; ++y) {
            for (int x = left * ratio; x < (right + 1) * ratio; ++x) {
                if (ink(image.pixel(x, y))) {
                    rows << y;
                    break;
                }
            }
        }
        return rows;
    }

    // First pixel unlike the background from start in steps of step (x and y), or -1.
    int firstDrawn(QPoint start, QPoint step, int count) const {
        for (int i = 0; i < count; ++i, start += step) {
            if (!plain(start.x(), start.y())) {
                return i;
            }
        }
        return -1;
    }

    QImage image;
    QRgb background;
    qreal scale;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { veltrum::testing::startLikeTheProgram(); }

    void window();
    void controls_data();
    void controls();
    void initialState();
    void enabling_data();
    void enabling();
    void everyButtonDisabledWhileSolving();
    void solveKeepsTheFocus();
    void busyCursorForTheWholeCommand();
    void clicksDuringACommandAreDropped_data();
    void clicksDuringACommandAreDropped();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void solutionView_data();
    void solutionView();
    void navigationAcrossThreeSolutions();
    void numberBoxes_data();
    void numberBoxes();
    void clearLeavesNavigationInert();
    void memoLines_data();
    void memoLines();
    void wrappedProblemLineReadAsTwoLines();
    void conversionErrorShownAndButtonsBack_data();
    void conversionErrorShownAndButtonsBack();
    void conversionErrorShowsTheByte_data();
    void conversionErrorShowsTheByte();
    void unmappableCharacterRefused_data();
    void unmappableCharacterRefused();
    void longPasteRefused_data();
    void longPasteRefused();
    void framesOutlineTheirRectangles_data();
    void framesOutlineTheirRectangles();
    void outputModeItemsInsideTheirFrame();
    void headingsClearOfTheirMemos_data();
    void headingsClearOfTheirMemos();
    void tabOrder();
    void hintsStepByStepBelowTheControls();
    void exit_data();
    void exit();
};

void MainWindowTest::window() {
    FormDriver driver;
    QVERIFY(driver.exposed);
    const QMainWindow& form = driver.form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Veltrum"));
    QCOMPARE(form.centralWidget()->size(), QSize(559, 407));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!form.windowIcon().isNull());

    // The menu and its items, by name, with their access keys.
    const QMenuBar* menu = driver.find<QMenuBar>(QStringLiteral("MainMenu1"));
    QCOMPARE(menu, form.menuBar());
    QCOMPARE(driver.find<QAction>(QStringLiteral("Exit1"))->text(), QStringLiteral("Exit(&X)"));
    QCOMPARE(driver.find<QAction>(QStringLiteral("Help2"))->text(), QStringLiteral("&Help"));
    QCOMPARE(driver.find<QAction>(QStringLiteral("A1"))->text(),
             QStringLiteral("バージョン情報(&A)"));
    for (QAction* item : menu->actions()) {
        QVERIFY(item->shortcut().isEmpty());
    }
}

// Position and size within the parent (the client area, or GroupBox1 for the navigation
// buttons), caption, and the font face and height each control asks for.
void MainWindowTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // a label's width and height are its text's: 0 here
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixelSize");

    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    const QString pGothic = QStringLiteral("ＭＳ Ｐゴシック");
    QTest::newRow("problem heading") << "Label2" << QRect(16, 0, 0, 0) << "問題" << pGothic << 16;
    QTest::newRow("problem memo") << "Memo1" << QRect(16, 20, 265, 217) << "" << gothic << 15;
    QTest::newRow("solution heading") << "Label1" << QRect(304, 0, 0, 0) << "解" << gothic << 16;
    QTest::newRow("solution number") << "Memo4" << QRect(328, 0, 41, 17) << "" << gothic << 13;
    QTest::newRow("number of") << "Label3" << QRect(376, 0, 0, 0) << "番目/" << gothic << 13;
    QTest::newRow("solution total") << "Memo6" << QRect(416, 0, 41, 17) << "" << pGothic << 13;
    QTest::newRow("in total") << "Label7" << QRect(464, 0, 0, 0) << "個中" << pGothic << 15;
    QTest::newRow("solution memo") << "Memo2" << QRect(304, 20, 241, 217) << "" << gothic << 15;
    QTest::newRow("annotation heading")
        << "Label4" << QRect(16, 240, 0, 0) << "注釈" << pGothic << 13;
    QTest::newRow("annotation memo") << "Memo5" << QRect(16, 256, 265, 57) << "" << pGothic << 13;
    QTest::newRow("result heading") << "Label5" << QRect(16, 312, 0, 0) << "結果" << pGothic << 13;
    QTest::newRow("result memo") << "Memo3" << QRect(16, 328, 265, 65) << "" << gothic << 13;
    QTest::newRow("output mode") << "RadioGroup1" << QRect(285, 272, 94, 33) << "結果出力"
                                 << pGothic << 12;
    QTest::newRow("navigation frame")
        << "GroupBox1" << QRect(384, 256, 168, 49) << "" << gothic << 12;
    QTest::newRow("first") << "Button4" << QRect(8, 16, 33, 25) << "先頭" << gothic << 12;
    QTest::newRow("previous") << "Button5" << QRect(48, 16, 33, 25) << "前" << gothic << 12;
    QTest::newRow("next") << "Button6" << QRect(88, 16, 33, 25) << "後" << gothic << 12;
    QTest::newRow("last") << "Button7" << QRect(128, 16, 35, 25) << "最後" << gothic << 12;
    QTest::newRow("load problem") << "Button8" << QRect(312, 320, 65, 33) << "問題読込" << gothic
                                  << 11;
    QTest::newRow("save problem") << "Button9" << QRect(392, 320, 65, 33) << "問題保存" << gothic
                                  << 11;
    QTest::newRow("clear") << "Button2" << QRect(472, 320, 65, 33) << "消去" << gothic << 12;
    QTest::newRow("solve") << "Button1" << QRect(312, 360, 65, 33) << "解く" << gothic << 12;
    QTest::newRow("save result") << "Button10" << QRect(392, 360, 65, 33) << "結果保存" << gothic
                                 << 11;
    QTest::newRow("exit") << "Button3" << QRect(472, 360, 65, 33) << "終了" << gothic << 12;
}

void MainWindowTest::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, face);
    QFETCH(int, pixelSize);
    FormDriver driver;
    const QWidget* control = driver.find<QWidget>(name);

    if (geometry.width() == 0) {
        QCOMPARE(control->pos(), geometry.topLeft());
        // Sized to its text: nothing cut off.
        QVERIFY(control->width() >= control->sizeHint().width());
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    QString shown;
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        shown = label->text();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        shown = button->text();
    } else if (auto* group = qobject_cast<const QGroupBox*>(control)) {
        shown = group->title();
    }
    QCOMPARE(shown, caption);
    QCOMPARE(control->font().family(), face);
    QCOMPARE(control->font().pixelSize(), pixelSize);
}

void MainWindowTest::initialState() {
    FormDriver driver;
    for (int n = 1; n <= 6; ++n) {
        QVERIFY2(driver.memoText(n).isEmpty(), qPrintable(QStringLiteral("Memo%1").arg(n)));
    }
    QVERIFY(driver.find<QRadioButton>(QStringLiteral("RadioGroup1Item0"))->isChecked());
    QCOMPARE(driver.find<QRadioButton>(QStringLiteral("RadioGroup1Item0"))->text(),
             QStringLiteral("追加"));
    QCOMPARE(driver.find<QRadioButton>(QStringLiteral("RadioGroup1Item1"))->text(),
             QStringLiteral("上書"));
    QCOMPARE(driver.form.focusWidget(), driver.memo(1));
    QCOMPARE(driver.buttonStates(), QStringLiteral("1110000110"));

    // Japanese is drawn in the stand-in fonts, not in whatever fallback has the glyphs.
    QCOMPARE(QFontInfo(driver.memo(1)->font()).family(), QStringLiteral("IPAGothic"));
    QCOMPARE(QFontInfo(driver.memo(6)->font()).family(), QStringLiteral("IPAPGothic"));
    // The solution digits stand in columns: every character of a row is equally wide.
    const QFontMetricsF metrics(driver.memo(2)->font());
    for (QChar c : QStringLiteral("0123456789+- ")) {
        QCOMPARE(metrics.horizontalAdvance(c), metrics.horizontalAdvance(u'0'));
    }
}

// The buttons after each event, Button1 first: 1 enabled, 0 disabled.
void MainWindowTest::enabling_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("expected");

    const QString oneSolution = QStringLiteral("SEND\nMORE\nMONEY");
    const QString threeSolutions = QStringLiteral("A\nA\nA\nB");
    const QStringList solve{QStringLiteral("Button1")};
    QTest::newRow("window creation") << "" << QStringList() << "1110000110";
    QTest::newRow("solve, no solution") << "1\n2\n4" << solve << "1110000111";
    QTest::newRow("solve, puzzle rejected") << "" << solve << "1110000111";
    QTest::newRow("solve, exactly one solution") << oneSolution << solve << "1110000111";
    QTest::newRow("solve, several, the first shown") << threeSolutions << solve << "1110011111";
    QTest::newRow("navigation, in between")
        << threeSolutions << QStringList{"Button1", "Button6"} << "1111111111";
    QTest::newRow("navigation, at the last")
        << threeSolutions << QStringList{"Button1", "Button7"} << "1111100111";
    QTest::newRow("navigation, back at the first")
        << threeSolutions << QStringList{"Button1", "Button7", "Button4"} << "1110011111";
    QTest::newRow("clear after a solve with several")
        << threeSolutions << QStringList{"Button1", "Button6", "Button2"} << "1111111110";
    QTest::newRow("clear right after start") << "" << QStringList{"Button2"} << "1110000110";
    QTest::newRow("solve again after clear")
        << oneSolution << QStringList{"Button1", "Button2", "Button1"} << "1110000111";
}

void MainWindowTest::enabling() {
    QFETCH(QString, problem);
    QFETCH(QStringList, clicks);
    QFETCH(QString, expected);
    FormDriver driver;
    driver.setProblem(problem);
    for (const QString& name : clicks) {
        driver.click(name);
    }
    QCOMPARE(driver.buttonStates(), expected);
    QVERIFY(driver.dialogs.errors.isEmpty());
}

void MainWindowTest::everyButtonDisabledWhileSolving() {
    FormDriver driver;
    EnablingWatcher watcher(driver);
    driver.solve(QStringLiteral("SEND\nMORE\nMONEY"));
    QCOMPARE(watcher.fewestEnabled, 0);
    QCOMPARE(driver.buttonStates(), QStringLiteral("1110000111"));
}

// The solve disables the button that has the focus; afterwards the focus is back on it, not
// left in whatever control took it meanwhile.
void MainWindowTest::solveKeepsTheFocus() {
    FormDriver driver;
    driver.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.form));
    driver.setProblem(QStringLiteral("SEND\nMORE\nMONEY"));
    driver.button(1)->setFocus();
    QTest::keyClick(driver.button(1), Qt::Key_Space);
    QCOMPARE(driver.memoText(4), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), driver.button(1));
}

void MainWindowTest::busyCursorForTheWholeCommand() {
    FormDriver driver;
    CursorWatcher watcher(driver.button(1));
    driver.solve(QStringLiteral("SEND\nMORE\nMONEY"));
    QCOMPARE(watcher.seen, QList<int>{Qt::WaitCursor});
    QVERIFY(!QGuiApplication::overrideCursor());

    // A dialog waits for the user under the ordinary cursor: the error box of a solve, the file
    // dialog of a load; the busy cursor is gone after either.
    driver.solve(QStringLiteral("SEND\nMORE\nMONEｱ"));
    QVERIFY(!QGuiApplication::overrideCursor());
    driver.click(QStringLiteral("Button8"));
    QCOMPARE(driver.dialogs.cursors, (QList<int>{Qt::ArrowCursor, Qt::ArrowCursor}));
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A click given while a command runs waits in the queue; it must not start the command again
// once the first has ended. A click afterwards works as ever.
void MainWindowTest::clicksDuringACommandAreDropped_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("solve") << 1;
    QTest::newRow("load problem") << 8;
    QTest::newRow("save problem") << 9;
    QTest::newRow("save result") << 10;
}

void MainWindowTest::clicksDuringACommandAreDropped() {
    QFETCH(int, button);
    FormDriver driver;
    driver.solve(QStringLiteral("SEND\nMORE\nMONEY")); // Button10 enabled
    QPushButton* pressed = driver.button(button);
    QSignalSpy clicks(pressed, &QPushButton::clicked);

    const QPointF centre = QRectF(pressed->rect()).center();
    const QPointF global = pressed->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            pressed,
            new QMouseEvent(type, centre, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
    pressed->click(); // the command runs with the click above queued
    QTest::qWait(20);
    QCOMPARE(clicks.count(), 1);

    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(clicks.count(), 2);
}

// Enter and the keypad's Enter press the focused button as Space does; in a memo Enter still
// breaks the line.
void MainWindowTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("solved");

    QTest::newRow("Return on the button") << "Button1" << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("keypad Enter on the button")
        << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space on the button") << "Button1" << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("Return in the memo") << "Memo1" << int(Qt::Key_Return) << 0 << false;
    QTest::newRow("keypad Enter in the memo")
        << "Memo1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
}

void MainWindowTest::enterPressesTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, solved);
    FormDriver driver;
    driver.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.form));
    const QString problem = QStringLiteral("SEND\nMORE\nMONEY");
    driver.setProblem(problem);
    driver.memo(1)->moveCursor(QTextCursor::End);
    QWidget* target = driver.find<QWidget>(focus);
    target->setFocus();

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(driver.memoText(4), solved ? QStringLiteral("1") : QString());
    QCOMPARE(driver.memoText(1), solved ? problem : problem + QLatin1Char('\n'));
}

void MainWindowTest::solutionView_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("total");

    QTest::newRow("three rows: the plus line second, the rule third")
        << "SEND\nMORE\nMONEY"
        << "9567\n+ 1085\n-------\n10652\n"
        << "1"
        << "1";
    QTest::newRow("four rows: two rows without a prefix") << "A\nA\nA\nB"
                                                          << "1\n1\n+ 1\n---\n3\n"
                                                          << "1"
                                                          << "3";
    QTest::newRow("rows shorter than the puzzle, several words to a line")
        << "TO GO OUT"
        << "21\n+ 81\n-----\n102\n"
        << "1"
        << "1";
}

void MainWindowTest::solutionView() {
    QFETCH(QString, problem);
    QFETCH(QString, view);
    QFETCH(QString, number);
    QFETCH(QString, total);
    FormDriver driver;
    driver.solve(problem);
    QCOMPARE(driver.memoText(2), view);
    QCOMPARE(driver.memoText(4), number);
    QCOMPARE(driver.memoText(6), total);

    // Right-aligned in a fixed-pitch face: every line ends at the same edge, so the digits
    // of short rows stand under those of the long ones.
    const QList<qreal> edges = lineRightEdges(driver.memo(2));
    QCOMPARE(edges.size(), view.count(u'\n'));
    for (qreal edge : edges) {
        QVERIFY2(qAbs(edge - edges.front()) < 0.5, qPrintable(QString::number(edge)));
    }
}

void MainWindowTest::navigationAcrossThreeSolutions() {
    struct Step {
        const char* click;
        const char* number;
        const char* navigation; // Button4 .. Button7
        const char* view;
    };
    const Step steps[] = {
        {"Button1", "1", "0011", "1\n1\n+ 1\n---\n3\n"},
        {"Button6", "2", "1111", "2\n2\n+ 2\n---\n6\n"},
        {"Button7", "3", "1100", "3\n3\n+ 3\n---\n9\n"},
        {"Button5", "2", "1111", "2\n2\n+ 2\n---\n6\n"},
        {"Button4", "1", "0011", "1\n1\n+ 1\n---\n3\n"},
    };
    FormDriver driver;
    driver.setProblem(QStringLiteral("A\nA\nA\nB"));
    for (const Step& step : steps) {
        driver.click(QString::fromLatin1(step.click));
        QCOMPARE(driver.memoText(4), QString::fromLatin1(step.number));
        QCOMPARE(driver.memoText(6), QStringLiteral("3"));
        QCOMPARE(driver.navigationStates(), QString::fromLatin1(step.navigation));
        QCOMPARE(driver.memoText(2), QString::fromLatin1(step.view));
    }
    QCOMPARE(driver.memo(3)->toPlainText(), QStringLiteral("3個の解があります。\n\n"));
}

// Every count up to 10! = 3,628,800 stands whole on one line inside its box, its baseline level
// with the label beside it; a number that fits at the box's own font is drawn in that font.
void MainWindowTest::numberBoxes_data() {
    QTest::addColumn<int>("memo");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("inOwnFont");

    const char* const boxes[] = {"Memo4", "Memo6"};
    const char* const numbers[] = {"9", "99", "999", "9999", "99999", "999999", "3628800"};
    for (int box = 0; box < 2; ++box) {
        for (int digits = 1; digits <= 7; ++digits) {
            QTest::addRow("%s, %d digits", boxes[box], digits)
                << (box == 0 ? 4 : 6) << numbers[digits - 1] << (digits <= 4);
        }
    }
}

void MainWindowTest::numberBoxes() {
    QFETCH(int, memo);
    QFETCH(QString, number);
    QFETCH(bool, inOwnFont);
    FormDriver driver;
    veltrum::WindowOperations& window = driver.form;
    const auto which = static_cast<veltrum::Memo>(memo - 1);
    window.setMemoText(which, number.toStdString());
    QTest::qWait(0);

    QCOMPARE(window.memoLineCount(which), 1);
    QCOMPARE(QString::fromStdString(window.memoLine(which, 0)), number);

    QPlainTextEdit* box = driver.memo(memo);
    const QTextLayout* layout = box->document()->firstBlock().layout();
    QCOMPARE(layout->lineCount(), 1);
    const QTextLine line = layout->lineAt(0);
    const QRect viewport = box->viewport()->geometry();
    QVERIFY2(line.x() >= 0 && line.x() + line.naturalTextWidth() <= viewport.width(),
             qPrintable(QStringLiteral("%1 + %2 in %3")
                            .arg(line.x())
                            .arg(line.naturalTextWidth())
                            .arg(viewport.width())));
    QVERIFY(line.y() + line.ascent() <= viewport.height());

    const QLabel* label = driver.find<QLabel>(QStringLiteral("Label3"));
    const qreal baseline = viewport.top() + line.y() + line.ascent();
    const qreal labelBaseline = label->y() + QFontMetricsF(label->font()).ascent();
    QVERIFY2(qAbs(box->y() + baseline - labelBaseline) <= 1.5,
             qPrintable(QStringLiteral("%1 / %2").arg(box->y() + baseline).arg(labelBaseline)));

    if (inOwnFont) {
        QCOMPARE(box->document()->defaultFont().pixelSize(), box->font().pixelSize());
    }
}

void MainWindowTest::clearLeavesNavigationInert() {
    FormDriver driver;
    driver.memo(5)->setPlainText(QStringLiteral("#注釈"));
    driver.solve(QStringLiteral("A\nA\nA\nB"));
    driver.click(QStringLiteral("Button6"));
    driver.find<QRadioButton>(QStringLiteral("RadioGroup1Item1"))->setChecked(true);
    driver.button(3)->setFocus();

    driver.click(QStringLiteral("Button2"));
    for (int n = 1; n <= 6; ++n) {
        QVERIFY2(driver.memoText(n).isEmpty(), qPrintable(QStringLiteral("Memo%1").arg(n)));
    }
    QVERIFY(driver.find<QRadioButton>(QStringLiteral("RadioGroup1Item0"))->isChecked());
    QCOMPARE(driver.form.focusWidget(), driver.memo(1));
    QCOMPARE(driver.buttonStates(), QStringLiteral("1111111110"));

    // The list is gone: the navigation buttons stay enabled and do nothing.
    for (int n = 4; n <= 7; ++n) {
        driver.click(QStringLiteral("Button%1").arg(n));
        QVERIFY(driver.memoText(2).isEmpty());
        QVERIFY(driver.memoText(4).isEmpty());
        QCOMPARE(driver.buttonStates(), QStringLiteral("1111111110"));
    }
    driver.click(QStringLiteral("Button2"));
    QCOMPARE(driver.buttonStates(), QStringLiteral("1111111110"));
    QVERIFY(driver.dialogs.errors.isEmpty());
}

// A memo's lines as the core reads them, after the user's text and lines appended by a command.
void MainWindowTest::memoLines_data() {
    QTest::addColumn<int>("memo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<QStringList>("lines");

    const QString longLine = QStringLiteral("ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ");
    QTest::newRow("empty memo") << 1 << "" << QStringList() << QStringList();
    QTest::newRow("one line, no line break") << 1 << "SEND" << QStringList() << QStringList{"SEND"};
    QTest::newRow("Enter at the end adds no line") << 1 << "SEND\nMORE\n"
                                                   << QStringList() << QStringList{"SEND", "MORE"};
    QTest::newRow("empty line between lines counts")
        << 5 << "#a\n\n#b" << QStringList() << QStringList{"#a", "", "#b"};
    QTest::newRow("line wider than a wrapping memo: two lines, broken at a blank")
        << 1 << longLine << QStringList()
        << QStringList{"ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ", "ABCDEFGHIJ"};
    QTest::newRow("solution memo wraps too")
        << 2 << longLine << QStringList()
        << QStringList{"ABCDEFGHIJ ABCDEFGHIJ ", "ABCDEFGHIJ ABCDEFGHIJ"};
    QTest::newRow("result memo never wraps")
        << 3 << longLine << QStringList() << QStringList{longLine};
    QTest::newRow("annotation memo never wraps")
        << 5 << longLine + longLine << QStringList() << QStringList{longLine + longLine};
    QTest::newRow("appended lines, an empty one included")
        << 5 << "" << QStringList{"#a", "", "#b"} << QStringList{"#a", "", "#b"};
    QTest::newRow("appended empty line alone") << 3 << "" << QStringList{""} << QStringList{""};
    QTest::newRow("appended after a line without line break")
        << 1 << "SEND" << QStringList{"MORE"} << QStringList{"SEND", "MORE"};
    QTest::newRow("appended after Enter at the end")
        << 1 << "SEND\n"
        << QStringList{"MORE"} << QStringList{"SEND", "MORE"};
}

void MainWindowTest::memoLines() {
    QFETCH(int, memo);
    QFETCH(QString, typed);
    QFETCH(QStringList, appended);
    QFETCH(QStringList, lines);
    FormDriver driver;
    veltrum::WindowOperations& window = driver.form;
    const auto which = static_cast<veltrum::Memo>(memo - 1);
    driver.memo(memo)->setPlainText(typed);
    for (const QString& line : appended) {
        window.appendMemoLine(which, line.toStdString()); // ASCII: code page 932 as it stands
    }
    QStringList read;
    for (int i = 0; i < window.memoLineCount(which); ++i) {
        read << QString::fromStdString(window.memoLine(which, i));
    }
    QCOMPARE(read, lines);
}

// As one line the problem would break the 31-byte limit; as the two displayed lines it solves.
void MainWindowTest::wrappedProblemLineReadAsTwoLines() {
    FormDriver driver;
    driver.solve(QStringLiteral("SEND MORE") + QString(20, u' ') + QStringLiteral("MONEY"));
    QCOMPARE(driver.memo(1)->document()->blockCount(), 1);
    QCOMPARE(driver.form.memoLineCount(veltrum::Memo::Memo1), 2);
    QCOMPARE(driver.memoText(3), QStringLiteral("一意解です。\n\n"));
    QCOMPARE(driver.memoText(2), QStringLiteral("9567\n+ 1085\n-------\n10652\n"));
}

void MainWindowTest::conversionErrorShownAndButtonsBack_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("half-width katakana") << "ｱ"
                                         << "ｱ";
    QTest::newRow("NUL, by its hex value") << QString(QChar(0)) << "\\x00";
}

void MainWindowTest::conversionErrorShownAndButtonsBack() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    FormDriver driver;
    driver.solve(QStringLiteral("SEND\nMORE\nMONE") + typed + QLatin1Char('Y'));
    QCOMPARE(driver.dialogs.errors,
             QStringList{QLatin1Char('\'') + shown + QStringLiteral("' は整数ではありません")});
    QVERIFY(driver.memoText(3).isEmpty());
    QCOMPARE(driver.buttonStates(), QStringLiteral("1110000110"));

    // The program goes on: the corrected puzzle solves.
    driver.solve(QStringLiteral("SEND\nMORE\nMONEY"));
    QCOMPARE(driver.memoText(3), QStringLiteral("一意解です。\n\n"));
    QCOMPARE(driver.dialogs.errors.size(), 1);
}

// Bytes that are no character, as the error box shows them; the text around them unchanged.
void MainWindowTest::conversionErrorShowsTheByte_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("shown");
    QTest::newRow("NUL") << 0x00 << "'\\x00' は整数ではありません";
    QTest::newRow("0x80, unassigned") << 0x80 << "'\\x80' は整数ではありません";
    QTest::newRow("0xFD, unassigned") << 0xFD << "'\\xFD' は整数ではありません";
    QTest::newRow("ESC") << 0x1B << "'\\x1B' は整数ではありません";
}

void MainWindowTest::conversionErrorShowsTheByte() {
    QFETCH(int, byte);
    QFETCH(QString, shown);
    const veltrum::ConversionError error(static_cast<unsigned char>(byte));
    QCOMPARE(veltrum::exceptionMessage(std::make_exception_ptr(error)), shown);
}

void MainWindowTest::unmappableCharacterRefused_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("named");

    QTest::newRow("emoji, outside the basic plane") << "SEND\nMORE\nMONEY😀"
                                                    << "「😀」（U+1F600）";
    QTest::newRow("accented Latin letter") << "SEND\nMORÉ\nMONEY"
                                           << "「É」（U+00C9）";
    QTest::newRow("Hangul") << "한\nMORE\nMONEY"
                            << "「한」（U+D55C）";
}

void MainWindowTest::unmappableCharacterRefused() {
    QFETCH(QString, problem);
    QFETCH(QString, named);
    FormDriver driver;
    driver.solve(QStringLiteral("TO GO OUT")); // an earlier solve, whose view the reset drops
    driver.solve(problem);

    QCOMPARE(driver.dialogs.errors.size(), 1);
    const QString& message = driver.dialogs.errors.front();
    QVERIFY2(message.startsWith(named), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("シフトJIS（コードページ932）で表せない文字です。")),
             qPrintable(message));
    // No solve ran, nothing was changed behind the user's back, and the buttons are back.
    QVERIFY(driver.memoText(3).isEmpty());
    QVERIFY(driver.memoText(2).isEmpty());
    QCOMPARE(driver.memoText(1), problem);
    QCOMPARE(driver.buttonStates(), QStringLiteral("1110000110"));
}

void MainWindowTest::longPasteRefused_data() {
    QTest::addColumn<int>("memo");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("problem memo, one line") << 1 << true;
    QTest::newRow("problem memo, many lines") << 1 << false;
    QTest::newRow("annotation memo, one line") << 5 << true;
}

// A paste longer than a memo takes at once is refused with a message and leaves the text as it
// was; a paste of the most it takes goes in whole.
void MainWindowTest::longPasteRefused() {
    QFETCH(int, memo);
    QFETCH(bool, oneLine);
    const int limit = veltrum::MemoEdit::maxInsertedCharacters;
    const auto text = [oneLine](int length) {
        QString text;
        for (int i = 0; i < length; ++i) {
            text += !oneLine && i % 41 == 40 ? QChar(u'\n') : QChar(u'あ' + i % 80);
        }
        return text;
    };
    FormDriver driver;
    driver.memo(memo)->setPlainText(QStringLiteral("kept"));
    driver.memo(memo)->setFocus();
    driver.memo(memo)->moveCursor(QTextCursor::End);

    QGuiApplication::clipboard()->setText(text(limit + 1));
    QTest::keyClick(driver.memo(memo), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(driver.memoText(memo), QStringLiteral("kept"));
    QCOMPARE(driver.dialogs.messages.size(), 1);
    QVERIFY2(driver.dialogs.messages.front().contains(QString::number(limit)),
             qPrintable(driver.dialogs.messages.front()));

    QGuiApplication::clipboard()->setText(text(limit));
    QTest::keyClick(driver.memo(memo), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(driver.memoText(memo), QStringLiteral("kept") + text(limit));
    QCOMPARE(driver.dialogs.messages.size(), 1);
}

// From Memo1 through the enabled buttons to the annotation memo, the total box and the output
// mode, and round again; disabled buttons and the memos without a tab stop are skipped.
// A frame's outline lies on the frame's own rectangle, not a band below it: coming in from
// outside, the first pixel drawn is on the edge. The titled box's top line runs through its
// title, so only its other three sides are looked at.
void MainWindowTest::framesOutlineTheirRectangles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("titled");
    QTest::newRow("navigation frame") << "GroupBox1" << false;
    QTest::newRow("output mode") << "RadioGroup1" << true;
}

void MainWindowTest::framesOutlineTheirRectangles() {
    QFETCH(QString, name);
    QFETCH(bool, titled);
    FormDriver driver;
    const QRect frame = driver.find<QWidget>(name)->geometry();
    const ClientPicture picture(driver);
    const int reach = 8; // far enough in to pass the outline wherever a style puts it
    const QPoint middle = frame.center();

    QCOMPARE(picture.firstDrawn({frame.left() - 2, middle.y()}, {1, 0}, reach), 2);
    QCOMPARE(picture.firstDrawn({frame.right() + 2, middle.y()}, {-1, 0}, reach), 2);
    QCOMPARE(picture.firstDrawn({middle.x(), frame.bottom() + 2}, {0, -1}, reach), 2);
    if (!titled) {
        QCOMPARE(picture.firstDrawn({middle.x(), frame.top() - 2}, {0, 1}, reach), 2);
    }
}

// Both items of the output mode drawn by the window's own style, their text whole inside
// the item and clear of the frame's outline by at least two columns.
void MainWindowTest::outputModeItemsInsideTheirFrame() {
    FormDriver driver;
    const auto* frame = driver.find<QGroupBox>(QStringLiteral("RadioGroup1"));
    const ClientPicture picture(driver);
    for (int i = 0; i < 2; ++i) {
        const auto* item = driver.find<QRadioButton>(QStringLiteral("RadioGroup1Item%1").arg(i));
        const auto* proxy = qobject_cast<const QProxyStyle*>(item->style());
        const QStyle* drawing = proxy ? proxy->baseStyle() : item->style();
        QCOMPARE(drawing->name(), QApplication::style()->name());

        QStyleOptionButton option;
        option.initFrom(item);
        option.text = item->text();
        const QRect contents =
            item->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, item);
        const int textEnd =
            contents.left() + QFontMetrics(item->font()).horizontalAdvance(item->text());
        QVERIFY2(textEnd <= item->width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(textEnd).arg(item->width())));
    }

    const QRect box = frame->geometry();
    const QRect items = driver.find<QWidget>(QStringLiteral("RadioGroup1Item1"))->geometry();
    int inkEnd = -1;
    for (int y = box.top() + items.top(); y <= box.top() + items.bottom(); ++y) {
        for (int x = box.left() + items.left(); x <= box.right(); ++x) {
            if (picture.ink(x, y)) {
                inkEnd = std::max(inkEnd, x);
            }
        }
    }
    QVERIFY2(inkEnd >= 0 && inkEnd <= box.right() - 3,
             qPrintable(QStringLiteral("ink to %1, outline at %2").arg(inkEnd).arg(box.right())));
}

// The headings between the memos keep their glyphs a row of the screen's pixels clear of the
// memo above and two rows clear of the memo they head.
void MainWindowTest::headingsClearOfTheirMemos_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("memoAbove");
    QTest::addColumn<int>("memoBelow");
    QTest::newRow("注釈") << "Label4" << 1 << 5;
    QTest::newRow("結果") << "Label5" << 5 << 3;
}

void MainWindowTest::headingsClearOfTheirMemos() {
    QFETCH(QString, label);
    QFETCH(int, memoAbove);
    QFETCH(int, memoBelow);
    FormDriver driver;
    const QRect heading = driver.find<QLabel>(label)->geometry();
    const ClientPicture picture(driver);
    const int ratio = qRound(picture.scale);
    const int top = driver.memo(memoAbove)->geometry().bottom() + 1;
    const int bottom = driver.memo(memoBelow)->geometry().top() - 1;
    const QList<int> inkRows =
        picture.inkRowsOnScreen(top, bottom, heading.left(), heading.right());

    QVERIFY(!inkRows.isEmpty());
    const int firstFree = top * ratio;
    const int lastFree = (bottom + 1) * ratio - 1;
    const QString rows = QStringLiteral("glyphs in rows %1 to %2, free rows %3 to %4")
                             .arg(inkRows.first())
                             .arg(inkRows.last())
                             .arg(firstFree)
                             .arg(lastFree);
    QVERIFY2(inkRows.first() >= firstFree + 1, qPrintable(rows));
    QVERIFY2(inkRows.last() <= lastFree - 2, qPrintable(rows));
}

void MainWindowTest::tabOrder() {
    FormDriver driver;
    driver.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.form));
    driver.memo(1)->setFocus();
    const QStringList expected{"Button1",    "Button8",       "Button9", "Button2",
                               "Button3",    "Memo5",         "Memo6",   "RadioGroup1Item0",
                               "HintButton", "ExplainButton", "Memo1"};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    QVERIFY(driver.memoText(1).isEmpty()); // Tab moved on, it typed nothing
}

// ヒント shows one step more at each click and the digits found so far in the solution view;
// 解説 shows them all with the answer and the grade. The panel sits below every control.
void MainWindowTest::hintsStepByStepBelowTheControls() {
    FormDriver driver;
    const QWidget* panel = driver.find<QWidget>(QStringLiteral("HintPanel"));
    QVERIFY(panel->mapTo(&driver.form, QPoint(0, 0)).y() >=
            driver.form.centralWidget()->geometry().bottom());
    driver.setProblem(QStringLiteral("SEND\nMORE\nMONEY"));
    const auto* view = driver.find<QPlainTextEdit>(QStringLiteral("HintView"));
    driver.click(QStringLiteral("HintButton"));
    QTRY_COMPARE(view->toPlainText(), QStringLiteral("1. 千の位の繰り上がりなので Ｍ＝１"));
    QCOMPARE(driver.memoText(2), QStringLiteral("ＳＥＮＤ\n+ 1ＯＲＥ\n---------\n1ＯＮＥＹ\n"));
    driver.click(QStringLiteral("HintButton"));
    QCOMPARE(view->toPlainText().count(u'\n'), 1);
    QVERIFY(
        view->toPlainText().endsWith(QStringLiteral("2. 語の先頭の文字は ０ ではないので Ｓ≠０")));
    driver.click(QStringLiteral("ExplainButton"));
    QVERIFY(view->toPlainText().endsWith(QStringLiteral("難易度：中級（場合分け ０ 回）")));
    QCOMPARE(driver.memoText(2), QStringLiteral("9567\n+ 1085\n-------\n10652\n"));
    // A changed problem starts again from its first step.
    driver.setProblem(QStringLiteral("AB\nBA\nCC"));
    driver.click(QStringLiteral("HintButton"));
    QTRY_VERIFY(view->toPlainText().startsWith(QStringLiteral("1. ")));
    QCOMPARE(view->toPlainText().count(u'\n'), 0);
}

void MainWindowTest::exit_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "Button3";
    QTest::newRow("Exit menu item") << "Exit1";
    QTest::newRow("window's close button") << "close";
}

void MainWindowTest::exit() {
    QFETCH(QString, how);
    FormDriver driver;
    driver.solve(QStringLiteral("A\nA\nA\nB"));
    if (how == QLatin1String("Button3")) {
        driver.click(how);
    } else if (how == QLatin1String("Exit1")) {
        driver.find<QAction>(how)->trigger();
    } else {
        QVERIFY(driver.form.close());
    }
    QVERIFY(!driver.form.isVisible());
    QVERIFY(driver.dialogs.messages.isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
