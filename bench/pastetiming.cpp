// Times a paste into each memo, from the key press to the window painted, for texts of
// several lengths on one line and in lines of 40 characters. A measuring tool, not a test: run
// it on a release build.
//
//   QT_QPA_PLATFORM=offscreen ./ui_pastetiming [characters ...]
#include "formdriver.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    veltrum::testing::startLikeTheProgram();
    veltrum::testing::FormDriver driver;
    QList<int> lengths{10'000, 65'536, 300'000};
    if (argc > 1) {
        lengths.clear();
        for (int i = 1; i < argc; ++i) {
            lengths << QString::fromLocal8Bit(argv[i]).toInt();
        }
    }
    for (const int length : lengths) {
        for (const bool broken : {false, true}) {
            QString text;
            for (int i = 0; i < length; ++i) {
                text += broken && i % 41 == 40 ? QChar(u'\n') : QChar(u'あ' + i % 80);
            }
            for (const int memo : {1, 5}) {
                driver.memo(memo)->clear();
                QGuiApplication::clipboard()->setText(text);
                driver.memo(memo)->setFocus();
                QElapsedTimer timer;
                timer.start();
                QTest::keyClick(driver.memo(memo), Qt::Key_V, Qt::ControlModifier);
                driver.form.grab();
                const double ms = timer.nsecsElapsed() / 1e6;
                std::printf("Memo%d, %d characters %s: %.0f ms, %lld characters taken, %d "
                            "messages\n",
                            memo, length, broken ? "in lines of 40" : "on one line", ms,
                            static_cast<long long>(driver.memoText(memo).size()),
                            static_cast<int>(driver.dialogs.messages.size()));
                driver.dialogs.messages.clear();
            }
        }
    }
    return 0;
}
