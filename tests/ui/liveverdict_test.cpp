// The verdict while typing: what it says about the problem memo, that a result for an older
// text never shows, the View menu item that turns it off and on (kept in the settings), and
// that its status bar leaves every control where it was.
#include "formdriver.h"
#include "ui/main/liveverdict.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using veltrum::LiveVerdict;
using veltrum::testing::FormDriver;

namespace {

LiveVerdict* liveVerdict(const FormDriver& driver) {
    return driver.find<LiveVerdict>(QStringLiteral("LiveVerdict"));
}

QString shownVerdict(const FormDriver& driver) {
    return liveVerdict(driver)->verdict();
}

QAction* toggle(const FormDriver& driver) {
    return driver.find<QAction>(QStringLiteral("LiveVerdict1"));
}

} // namespace

class LiveVerdictTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        veltrum::testing::startLikeTheProgram();
        QVERIFY(m_settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    }
    void init() { QSettings().clear(); }

    void verdicts_data();
    void verdicts();
    void verdictFollowsTheLastEdit();
    void resultForAnOlderTextNeverShown();
    void menuItemTurnsItOffAndIsRemembered();
    void controlsKeepTheirGeometry();
    void longVerdictCutWithTheWholeInItsTooltip_data();
    void longVerdictCutWithTheWholeInItsTooltip();

private:
    QTemporaryDir m_settingsFolder;
};

void LiveVerdictTest::verdicts_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("no solution") << "A\nB\nA"
                                 << "解なし";
    QTest::newRow("unique") << "SEND\nMORE\nMONEY"
                            << "一意解";
    QTest::newRow("several, counted") << "A\nA\nB"
                                      << "複数解 (4個)";
    QTest::newRow("several, more than the cap") << "ABCDEFGHIJ\n0\nABCDEFGHIJ"
                                                << "複数解 (10000個以上)";
    QTest::newRow("too many letters") << "ABCDEF\nGHIJK\nA"
                                      << "覆面が１０超。";
    QTest::newRow("too few words") << "SEND\nMORE"
                                   << "問題行数が不足。";
    // Read as the solve reads it: half-width letters become full-width, so these are one.
    QTest::newRow("widths normalised") << "Ａ\nA\nB"
                                       << "複数解 (4個)";
    QTest::newRow("annotation lines skipped") << "# a note\nA\nB\nA"
                                              << "解なし";
    QTest::newRow("conversion error") << "A\n~\nB"
                                      << "'~' は整数ではありません";
    QTest::newRow("character outside code page 932")
        << "A\n\u00e9\nB"
        << "「é」（U+00E9）はシフトJIS（コードページ932）で表せない文字です。"
           "この文字を消すか、別の文字に置き換えてください。";
    QTest::newRow("empty memo") << ""
                                << "";
}

void LiveVerdictTest::verdicts() {
    QFETCH(QString, problem);
    QFETCH(QString, verdict);
    FormDriver driver;
    QSignalSpy shown(liveVerdict(driver), &LiveVerdict::verdictShown);
    driver.setProblem(problem);
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shownVerdict(driver), verdict);
    // The solve agrees with what the verdict foretold.
    if (verdict == QStringLiteral("一意解")) {
        driver.click(QStringLiteral("Button1"));
        QCOMPARE(driver.memoText(3), QStringLiteral("一意解です。\n\n"));
    }
}

// Typed one key at a time: each key cancels the count before and the verdict is that of the
// whole text; the solve's text is read as the user sees it.
void LiveVerdictTest::verdictFollowsTheLastEdit() {
    FormDriver driver;
    driver.memo(1)->setFocus();
    QSignalSpy shown(liveVerdict(driver), &LiveVerdict::verdictShown);
    for (const QString& word : {QStringLiteral("ABCDEFGHIJ"), QStringLiteral("0")}) {
        QTest::keyClicks(driver.memo(1), word);
        QTest::keyClick(driver.memo(1), Qt::Key_Return);
    }
    QTest::keyClicks(driver.memo(1), QStringLiteral("ABCDEFGHIJ"));
    QTRY_COMPARE(shownVerdict(driver), QStringLiteral("複数解 (10000個以上)"));
    QTest::keyClick(driver.memo(1), Qt::Key_Backspace);
    QTest::keyClicks(driver.memo(1), QStringLiteral("K"));
    QTRY_COMPARE(shownVerdict(driver), QStringLiteral("覆面が１０超。"));
    QCOMPARE(shown.last().first().toString(), QStringLiteral("覆面が１０超。"));
}

// A count of the first text finishes while the second is typed; its result waits in the
// queue behind the edit and must be dropped there.
void LiveVerdictTest::resultForAnOlderTextNeverShown() {
    FormDriver driver;
    toggle(driver)->trigger(); // off
    driver.setProblem(QStringLiteral("SEND\nMORE\nMONEY"));
    QSignalSpy shown(liveVerdict(driver), &LiveVerdict::verdictShown);
    toggle(driver)->trigger(); // on: counts the text at once, on the worker
    QThread::msleep(500);      // the count ends and its result is queued, not yet taken
    driver.setProblem(QStringLiteral("A\nB\nA"));
    QTRY_COMPARE(shownVerdict(driver), QStringLiteral("解なし"));
    QTest::qWait(2 * LiveVerdict::pauseMilliseconds);
    for (const QList<QVariant>& verdict : shown) {
        QCOMPARE(verdict.first().toString(), QStringLiteral("解なし"));
    }
}

void LiveVerdictTest::menuItemTurnsItOffAndIsRemembered() {
    {
        FormDriver driver;
        QVERIFY(toggle(driver)->isCheckable());
        QVERIFY(toggle(driver)->isChecked()); // on the first time
        QVERIFY(driver.form.statusBar()->isVisible());
        toggle(driver)->trigger();
        QVERIFY(!driver.form.statusBar()->isVisible());
        driver.setProblem(QStringLiteral("SEND\nMORE\nMONEY"));
        QTest::qWait(10 * LiveVerdict::pauseMilliseconds);
        QCOMPARE(liveVerdict(driver)->verdict(), QString());
    }
    {
        FormDriver driver; // the next start keeps it off
        QVERIFY(!toggle(driver)->isChecked());
        QVERIFY(!driver.form.statusBar()->isVisible());
        driver.setProblem(QStringLiteral("SEND\nMORE\nMONEY"));
        toggle(driver)->trigger(); // on again: judges the text already there
        QVERIFY(driver.form.statusBar()->isVisible());
        QTRY_COMPARE(shownVerdict(driver), QStringLiteral("一意解"));
    }
    FormDriver driver;
    QVERIFY(toggle(driver)->isChecked());
}

// With the bar, the window is taller by the bar's height; every control stays where it was,
// and the bar lies below all of them.
void LiveVerdictTest::controlsKeepTheirGeometry() {
    const auto controls = [](const FormDriver& driver) {
        QMap<QString, QRect> places;
        for (const QWidget* widget : driver.form.findChildren<QWidget*>()) {
            const QString name = widget->objectName();
            if (name.startsWith(QStringLiteral("Memo")) ||
                name.startsWith(QStringLiteral("Button")) ||
                name.startsWith(QStringLiteral("Label")) ||
                name.startsWith(QStringLiteral("GroupBox")) ||
                name.startsWith(QStringLiteral("RadioGroup"))) {
                places[name] = QRect(widget->mapTo(&driver.form, QPoint(0, 0)), widget->size());
            }
        }
        return places;
    };
    QSettings().setValue(QStringLiteral("view/liveVerdict"), false);
    FormDriver without;
    QSettings().setValue(QStringLiteral("view/liveVerdict"), true);
    FormDriver with;
    const QMap<QString, QRect> before = controls(without);
    QVERIFY(before.size() >= 26); // every memo, button, label and frame
    QCOMPARE(controls(with), before);

    const QStatusBar* bar = with.form.statusBar();
    QVERIFY(bar->isVisible() && bar->height() > 0);
    QCOMPARE(with.form.size(), without.form.size() + QSize(0, bar->height()));
    QCOMPARE(with.form.minimumSize(), with.form.maximumSize());
    const int lowestControl =
        std::max_element(before.begin(), before.end(), [](const QRect& a, const QRect& b) {
            return a.bottom() < b.bottom();
        })->bottom();
    QVERIFY(bar->geometry().top() > lowestControl);

    // Turned off, the window is as it was without the bar.
    toggle(with)->trigger();
    QCOMPARE(with.form.size(), without.form.size());
    QCOMPARE(controls(with), before);
}

void LiveVerdictTest::longVerdictCutWithTheWholeInItsTooltip_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short: whole, no tooltip") << "A\nA\nB" << false;
    QTest::newRow("long: cut, whole in the tooltip") << "A\n\u00e9\nB" << true;
}

void LiveVerdictTest::longVerdictCutWithTheWholeInItsTooltip() {
    QFETCH(QString, problem);
    QFETCH(bool, cut);
    FormDriver driver;
    QSignalSpy shown(liveVerdict(driver), &LiveVerdict::verdictShown);
    driver.setProblem(problem);
    QTRY_VERIFY(!shown.isEmpty());
    const auto* label = driver.find<QLabel>(QStringLiteral("VerdictLabel"));
    const QString verdict = shownVerdict(driver);
    QVERIFY(label->geometry().right() <= driver.form.width());
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    QCOMPARE(label->text() == verdict, !cut);
    QCOMPARE(label->toolTip(), cut ? verdict : QString());
    if (cut) {
        QVERIFY(label->text().endsWith(u'…'));
        QVERIFY(verdict.startsWith(label->text().chopped(1)));
    }
}

QTEST_MAIN(LiveVerdictTest)
#include "liveverdict_test.moc"
