// Times the window's solve of the largest puzzle, from the click to solution 1 on screen, and
// the step to the last solution. A measuring tool, not a test: run it on a release build.
//
//   QT_QPA_PLATFORM=offscreen ./ui_solvetiming
#include "formdriver.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    veltrum::testing::startLikeTheProgram();
    veltrum::testing::FormDriver driver;
    driver.setProblem(QStringLiteral("ABCDEFGHIJ\n0\nABCDEFGHIJ"));

    auto timed = [&driver](const char* button) {
        QElapsedTimer timer;
        timer.start();
        driver.click(QString::fromLatin1(button));
        driver.form.grab(); // paint the whole window, as the screen would show it
        return timer.nsecsElapsed() / 1e6;
    };
    for (int run = 1; run <= 3; ++run) {
        const double solve = timed("Button1");
        const double last = timed("Button7");
        const double first = timed("Button4");
        std::printf("run %d: solve and show solution 1: %.1f ms; last: %.2f ms; first: %.2f ms "
                    "(%s solutions, on view %s)\n",
                    run, solve, last, first, qPrintable(driver.memoText(6)),
                    qPrintable(driver.memoText(4)));
    }
    return 0;
}
