// Every window opens wholly on the screen's available area: the main window at its own place
// when it fits there, each window centred where it does not. Run on a 1600 x 1200 screen at
// the screen's own scale and at 2x, where the main window's place is off the screen.
#include "formdriver.h"
#include "ui/equation/equationwindow.h"
#include "ui/generator/generatorwindow.h"
#include "ui/shared/screenplacement.h"

#include <QScreen>
#include <QTest>

using veltrum::placedFrame;

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { veltrum::testing::startLikeTheProgram(); }
    void placedFrame_data();
    void placedFrame();
    void windowsOnScreen();
};

void WindowPlacementTest::placedFrame_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("placed");
    // The available area is 800 x 560 at (0, 40), below a panel.
    QTest::newRow("fits where it is") << QRect(657, 100, 100, 100) << QRect(657, 100, 100, 100);
    QTest::newRow("touches both edges") << QRect(0, 40, 800, 560) << QRect(0, 40, 800, 560);
    QTest::newRow("below the bottom") << QRect(100, 500, 560, 460) << QRect(120, 90, 560, 460);
    QTest::newRow("under the panel") << QRect(10, 0, 200, 100) << QRect(300, 270, 200, 100);
    QTest::newRow("off the right") << QRect(657, 500, 200, 60) << QRect(300, 290, 200, 60);
    QTest::newRow("higher than the area") << QRect(100, 300, 400, 900) << QRect(200, 40, 400, 900);
}

void WindowPlacementTest::placedFrame() {
    QFETCH(QRect, frame);
    QFETCH(QRect, placed);
    QCOMPARE(veltrum::placedFrame(frame, QRect(0, 40, 800, 560)), placed);
}

void WindowPlacementTest::windowsOnScreen() {
    veltrum::testing::FormDriver driver;
    QVERIFY(driver.exposed);
    const QRect available = driver.form.screen()->availableGeometry();
    veltrum::EquationWindow equations(driver.dialogs, &driver.form);
    veltrum::GeneratorWindow generator(&driver.form);
    equations.show();
    generator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&equations) && QTest::qWaitForWindowExposed(&generator));

    const QPoint home(657, 500);
    const bool fitsAtHome = available.contains(QRect(home, driver.form.frameGeometry().size()));
    for (const QWidget* window :
         {static_cast<QWidget*>(&driver.form), static_cast<QWidget*>(&equations),
          static_cast<QWidget*>(&generator)}) {
        const QRect frame = window->frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(window->objectName()));
        if (window == &driver.form && fitsAtHome) {
            QCOMPARE(frame.topLeft(), home);
        } else {
            QVERIFY2((frame.center() - available.center()).manhattanLength() <= 2,
                     qPrintable(window->objectName()));
        }
    }
    // At 2x on this screen the main window cannot stand at its own place.
    QCOMPARE(fitsAtHome, driver.form.devicePixelRatio() < 2);
}

QTEST_MAIN(WindowPlacementTest)
#include "windowplacement_test.moc"
