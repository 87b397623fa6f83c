// Times the equation window: how long a cancel takes to be honoured (from the click on 中止
// to the window showing the search stopped), how long the GUI thread is kept from its events
// while a search fills the list, and the ten-free-symbol worst case from the click to its
// last solution listed. A measuring tool, not a test: run it on a release build.
//
//   QT_QPA_PLATFORM=offscreen ./ui_equationtiming
#include "equation/engine.h"
#include "scripteddialogs.h"
#include "ui/equation/equationwindow.h"
#include "ui/main/startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Driver {
    veltrum::testing::ScriptedDialogs dialogs;
    veltrum::EquationWindow window{dialogs};

    template <class Widget> Widget* find(const char* name) {
        return window.findChild<Widget*>(QLatin1String(name));
    }
    void start(const QString& puzzle, int base, bool leadingZero) {
        find<QPlainTextEdit>("equationMemo")->setPlainText(puzzle);
        find<QSpinBox>("baseBox")->setValue(base);
        find<QCheckBox>("leadingZeroBox")->setChecked(leadingZero);
        QTest::mouseClick(find<QPushButton>("solveButton"), Qt::LeftButton);
    }
    int rows() { return find<QTableView>("solutionTable")->model()->rowCount(); }
};

// Runs the event loop until `done` holds, looking every millisecond: no busy loop to steal the
// search's processor, and at most a millisecond late.
template <class Predicate> void waitUntil(Predicate done) {
    QEventLoop loop;
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
        }
    });
    look.start();
    loop.exec();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    veltrum::startApplication(app);
    Driver driver;
    driver.window.show();
    (void)QTest::qWaitForWindowExposed(&driver.window);

    // The longest gap between two ticks of a 5 ms timer is how long an event (a key) waits.
    QElapsedTimer sinceTick;
    double longestGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    std::vector<double> cancels;
    std::vector<double> gaps;
    for (int run = 0; run < 10; ++run) {
        driver.start(QStringLiteral("ABCDEFGH + IJKLMNOP = IJKLMNOP + ABCDEFGH"), 16, true);
        sinceTick.start();
        longestGap = 0;
        ticker.start();
        QTest::qWait(300);
        ticker.stop();
        gaps.push_back(longestGap);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(driver.find<QPushButton>("cancelButton"), Qt::LeftButton);
        waitUntil([&] { return !driver.window.isSearching(); });
        cancels.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The engine's own share: the same search on a bare thread, from setting the flag to the
    // thread's return.
    const std::vector<std::string> endless{"ABCDEFGH + IJKLMNOP = IJKLMNOP + ABCDEFGH"};
    const auto endlessPuzzle = *veltrum::equation::parsePuzzle(endless, {16, true}).puzzle;
    std::vector<double> engineCancels;
    for (int run = 0; run < 10; ++run) {
        std::atomic<bool> cancel{false};
        std::atomic<bool> returned{false};
        std::thread search([&] {
            veltrum::equation::SearchOptions options;
            options.cancel = &cancel;
            veltrum::equation::forEachSolution(
                endlessPuzzle, [](const auto&) { return true; }, options);
            returned.store(true);
        });
        QThread::msleep(300);
        QElapsedTimer timer;
        timer.start();
        cancel.store(true);
        search.join();
        engineCancels.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("cancel honoured after: median %.2f ms, longest %.2f ms (10 runs); the engine "
                "alone on a bare thread: median %.2f ms, longest %.2f ms\n",
                median(cancels), *std::max_element(cancels.begin(), cancels.end()),
                median(engineCancels),
                *std::max_element(engineCancels.begin(), engineCancels.end()));
    std::printf("longest wait of the GUI thread while the list fills: median %.1f ms, longest "
                "%.1f ms\n",
                median(gaps), *std::max_element(gaps.begin(), gaps.end()));

    // The same worst case streamed by the engine alone, beside the window's whole road.
    const std::vector<std::string> worst{"ABCDE + FGHIJ = FGHIJ + ABCDE"};
    const auto puzzle = *veltrum::equation::parsePuzzle(worst, {10, true}).puzzle;
    for (int run = 1; run <= 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::int64_t streamed = 0;
        veltrum::equation::forEachSolution(puzzle, [&](const auto&) { return ++streamed > 0; });
        const double engine = timer.nsecsElapsed() / 1e6;
        timer.restart();
        driver.start(QString::fromStdString(worst[0]), 10, true);
        waitUntil([&] { return !driver.window.isSearching(); });
        const double window = timer.nsecsElapsed() / 1e6;
        std::printf("run %d: ten free symbols, %d solutions: listed in the window %.0f ms, "
                    "streamed by the engine alone %.0f ms (ratio %.1f)\n",
                    run, driver.rows(), window, engine, window / engine);
    }

    // Saving the last list, every solution a line, beside writing the same bytes' worth plainly.
    QTemporaryDir folder;
    driver.dialogs.fileAnswers << folder.filePath(QStringLiteral("solutions.txt"));
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(driver.find<QPushButton>("saveButton"), Qt::LeftButton);
    waitUntil([&] { return !driver.window.isSaving(); });
    const double save = timer.nsecsElapsed() / 1e6;
    QFile saved(folder.filePath(QStringLiteral("solutions.txt")));
    const qint64 size = saved.size();
    timer.restart();
    QFile plain(folder.filePath(QStringLiteral("plain.txt")));
    if (plain.open(QIODevice::WriteOnly)) {
        const QByteArray block(1 << 16, 'x');
        for (qint64 written = 0; written < size; written += block.size()) {
            plain.write(block);
        }
        plain.close();
    }
    const double copy = timer.nsecsElapsed() / 1e6;
    std::printf("save %d solutions (%lld bytes): %.0f ms; plain write of as many bytes: %.0f ms "
                "(ratio %.1f)\n",
                driver.rows(), static_cast<long long>(size), save, copy, save / copy);
    return 0;
}
