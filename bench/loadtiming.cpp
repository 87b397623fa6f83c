// Times the window's load of a problem file, from the click to the window painted, and gives
// the process's peak resident memory before and after it. A measuring tool, not a test: run it
// on a release build.
//
//   QT_QPA_PLATFORM=offscreen ./ui_loadtiming problem.txt
#include "formdriver.h"

#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui_loadtiming PROBLEM-FILE\n");
        return 2;
    }
    veltrum::testing::startLikeTheProgram();
    veltrum::testing::FormDriver driver;
    driver.form.grab();
    const double before = peakResidentMegabytes();
    driver.dialogs.fileAnswers << QString::fromLocal8Bit(argv[1]);
    QElapsedTimer timer;
    timer.start();
    driver.click(QStringLiteral("Button8"));
    driver.form.grab(); // paint the whole window, as the screen would show it
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("load: %.0f ms; Memo1 %d blocks, Memo5 %d blocks; %d messages; peak resident "
                "memory %.1f MB before the load, %.1f MB after\n",
                ms, driver.memo(1)->blockCount(), driver.memo(5)->blockCount(),
                static_cast<int>(driver.dialogs.messages.size()), before, peakResidentMegabytes());
    return 0;
}
