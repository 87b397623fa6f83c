// The verdict while typing, measured on the real window (offscreen):
//
//   1. From the last keystroke to the verdict on screen, for every puzzle of a collection
//      (one puzzle a line, words separated by blanks, the sum last): the memo holds the
//      puzzle but its last character, the last character is typed, and the clock runs until
//      the verdict of the whole text is shown. Beside it, in the same run, the bare count of
//      the same puzzle on this thread, so the window's share is plain.
//   2. The longest stall of the GUI thread while typing one key every 40 ms into a note line
//      below a puzzle whose count is cancelled by every key, with the verdict on and, side by
//      side, off.
//
//   liveverdict_bench [COLLECTION] [--every N] [--keys N]
#include "solver/engine.h"
#include "ui/main/liveverdict.h"
#include "ui/main/mainwindow.h"
#include "ui/main/startup.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#ifndef VELTRUM_DATA_DIR
#define VELTRUM_DATA_DIR "."
#endif

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    std::vector<double> values;
    double at(double quantile) {
        std::sort(values.begin(), values.end());
        if (values.empty()) {
            return 0;
        }
        const auto index =
            static_cast<std::size_t>(quantile * static_cast<double>(values.size() - 1));
        return values[index];
    }
};

std::vector<QString> readCollection(const QString& path, int every) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    std::vector<QString> puzzles;
    int n = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && n++ % every == 0) {
            puzzles.push_back(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(u'\n'));
        }
    }
    return puzzles;
}

std::vector<std::string> linesOf(const QString& problem) {
    std::vector<std::string> lines;
    for (const QString& line : problem.split(u'\n')) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

// Types `text`'s last character into a memo holding the rest and waits for the verdict.
double editToVerdict(QPlainTextEdit& memo, veltrum::LiveVerdict& verdict, const QString& text) {
    memo.setPlainText(text.chopped(1));
    QEventLoop loop;
    const auto connection =
        QObject::connect(&verdict, &veltrum::LiveVerdict::verdictShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    const Clock::time_point start = Clock::now();
    QTest::keyClicks(&memo, text.right(1));
    loop.exec();
    QObject::disconnect(connection);
    return millisecondsSince(start);
}

// Types `keys` keys, one every 40 ms, at the end of the memo, and gives the longest gap
// between two turns of the GUI thread's event loop meanwhile.
double longestStallWhileTyping(QPlainTextEdit& memo, int keys) {
    QElapsedTimer sinceLastTurn;
    double longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceLastTurn.nsecsElapsed() / 1e6);
        sinceLastTurn.restart();
    });
    int typed = 0;
    QEventLoop loop;
    QTimer typist;
    typist.setInterval(40);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        QTest::keyClicks(&memo, QString(QChar(u'a' + typed % 26)));
        if (++typed == keys) {
            loop.quit();
        }
    });
    memo.setFocus();
    memo.moveCursor(QTextCursor::End);
    sinceLastTurn.start();
    heartbeat.start();
    typist.start();
    loop.exec();
    return longest;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QString collection = QStringLiteral(VELTRUM_DATA_DIR "/cryptator-additions.txt");
    int every = 1;
    int keys = 200;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--every") && i + 1 < arguments.size()) {
            every = std::max(1, arguments[++i].toInt());
        } else if (arguments[i] == QLatin1String("--keys") && i + 1 < arguments.size()) {
            keys = std::max(1, arguments[++i].toInt());
        } else {
            collection = arguments[i];
        }
    }

    veltrum::startApplication(app);
    QTemporaryDir settings; // the user's own settings stay untouched
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    veltrum::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not show\n");
        return 2;
    }
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    auto* verdict = form.findChild<veltrum::LiveVerdict*>(QStringLiteral("LiveVerdict"));
    auto* toggle = form.findChild<QAction*>(QStringLiteral("LiveVerdict1"));

    // 1. Edit to verdict, beside the bare count.
    const std::vector<QString> puzzles = readCollection(collection, every);
    Figures latency;
    Figures bare;
    int over50 = 0;
    QString slowestPuzzle;
    double slowestCount = -1;
    for (const QString& puzzle : puzzles) {
        const double shown = editToVerdict(*memo, *verdict, puzzle);
        latency.values.push_back(shown);
        over50 += shown > 50 ? 1 : 0;
        const Clock::time_point start = Clock::now();
        veltrum::countSolutions(linesOf(puzzle), veltrum::verdictCountCap);
        const double counted = millisecondsSince(start);
        bare.values.push_back(counted);
        if (counted > slowestCount) {
            slowestCount = counted;
            slowestPuzzle = puzzle;
        }
    }
    std::printf("Edit to verdict over %zu puzzles of %s (pause %d ms, count cap %lld)\n",
                puzzles.size(), qPrintable(collection), veltrum::LiveVerdict::pauseMilliseconds,
                static_cast<long long>(veltrum::verdictCountCap));
    std::printf("  %-28s %9s %9s %9s %9s\n", "", "median", "p99", "max", "mean");
    const auto row = [](const char* name, Figures& f) {
        double sum = 0;
        for (double v : f.values) {
            sum += v;
        }
        const double mean = f.values.empty() ? 0 : sum / static_cast<double>(f.values.size());
        const double median = f.at(0.5);
        const double p99 = f.at(0.99);
        const double max = f.at(1.0);
        std::printf("  %-28s %7.2fms %7.2fms %7.2fms %7.2fms\n", name, median, p99, max, mean);
    };
    row("last key to verdict shown", latency);
    row("bare count, same thread", bare);
    std::printf("  verdicts later than 50 ms: %d of %zu\n", over50, puzzles.size());
    std::printf("  slowest bare count: %.2f ms for %s\n\n", slowestCount,
                qPrintable(QString(slowestPuzzle).replace(u'\n', u' ')));

    // 2. Typing while counts are cancelled, verdict on and off side by side.
    std::printf("Longest stall of the GUI thread while typing %d keys, one every 40 ms\n", keys);
    std::printf("  %-44s %9s %9s %7s\n", "puzzle above the typed note line", "on", "off", "on/off");
    const QString heavy[] = {QStringLiteral("ABCDEFGHIJ\n0\nABCDEFGHIJ"), slowestPuzzle};
    for (const QString& puzzle : heavy) {
        double stall[2] = {};
        for (int on = 1; on >= 0; --on) {
            if (toggle->isChecked() != (on == 1)) {
                toggle->trigger();
            }
            memo->setPlainText(puzzle + QStringLiteral("\n# "));
            stall[on] = longestStallWhileTyping(*memo, keys);
        }
        std::printf("  %-44s %7.2fms %7.2fms %7.2f\n",
                    qPrintable(QString(puzzle).replace(u'\n', u' ').left(44)), stall[1], stall[0],
                    stall[0] > 0 ? stall[1] / stall[0] : 0.0);
    }
    return 0;
}
