// The Help menu (help window, about box) and the system's message and error boxes, driven
// while they run modally.
#include "formdriver.h"
#include "ui/shared/helpwindow.h"
#include "ui/shared/userdialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

using veltrum::testing::FormDriver;

namespace {

// Runs `inspect` on the modal window that `open` brings up, and returns when it is closed.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect) {
    // `inspect` runs inside the event loop that `open` starts below, so the timer has to be queued
    // first. `inspect` must also close the window, or `open` never returns.
    QTimer::singleShot(0, [inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        inspect(modal);
    });
    open();
}

} // namespace

class HelpAndAboutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { veltrum::testing::startLikeTheProgram(); }

    void aboutBox_data();
    void aboutBox();
    void helpOpensThePage();
    void helpBesideTheWindow_data();
    void helpBesideTheWindow();
    void missingHelpGivesAMessage();
    void picturesForTheScreensScale();
    void systemBoxes_data();
    void systemBoxes();
};

void HelpAndAboutTest::aboutBox_data() {
    QTest::addColumn<QString>("closedBy");
    QTest::newRow("Enter key") << "enter";
    QTest::newRow("OK button") << "ok";
    QTest::newRow("close button") << "close";
}

void HelpAndAboutTest::aboutBox() {
    QFETCH(QString, closedBy);
    FormDriver driver;
    driver.form.move(0, 0); // the box stays centred on the screen wherever the window stands
    QAction* about = driver.find<QAction>(QStringLiteral("A1"));

    for (int time = 0; time < 2; ++time) { // shown again, the same box, the same label
        // These are declared inside the loop, so values read at the first showing cannot satisfy
        // the checks of the second.
        QString title, version, product, copyright, comments;
        QSize size, iconSize;
        bool fixed = false, hasPicture = false;
        QPoint centreOffset;
        QWidget* shown = nullptr;
        whileModal(
            [about] { about->trigger(); },
            [&](QWidget* box) {
                // The values are only collected here and are checked once the box is closed. A
                // failed check in this lambda would return before the box was closed, and its
                // event loop would go on.
                shown = box;
                title = box->windowTitle();
                size = box->size();
                // Equal smallest and largest sizes are what keeps the user from resizing the box.
                fixed = box->minimumSize() == box->maximumSize();
                auto text = [box](const char* name) {
                    return box->findChild<QLabel*>(QLatin1String(name))->text();
                };
                version = text("Version");
                product = text("ProductName");
                copyright = text("Copyright");
                comments = text("Comments");
                const QLabel* icon = box->findChild<QLabel*>(QStringLiteral("ProgramIcon"));
                iconSize = icon->size();
                hasPicture = !icon->pixmap().isNull();
                centreOffset =
                    box->frameGeometry().center() - box->screen()->availableGeometry().center();
                if (closedBy == QLatin1String("enter")) {
                    // The key goes to the box itself and not to the button, so it closes the box
                    // only by way of its key handling.
                    QTest::keyClick(box, Qt::Key_Return);
                } else if (closedBy == QLatin1String("ok")) {
                    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OKButton")),
                                      Qt::LeftButton);
                } else {
                    box->close();
                }
            });
        QVERIFY(shown);
        // The pointer is used after the box has closed, so closing must hide the box and not
        // delete it.
        QCOMPARE(shown->objectName(), QStringLiteral("AboutBox"));
        QVERIFY(!shown->isVisible());
        QCOMPARE(title, QStringLiteral("バージョン情報"));
        QCOMPARE(size, QSize(298, 213));
        QVERIFY(fixed);
        QCOMPARE(version, QStringLiteral("version 0.41"));
        QCOMPARE(product, QStringLiteral("Veltrum"));
        QVERIFY(!copyright.isEmpty());
        QVERIFY(comments.isEmpty());
        QVERIFY(hasPicture);
        QCOMPARE(iconSize, QSize(65, 57));
        // Centres are whole pixels, so halving odd sizes can shift them slightly; two pixels in
        // all are allowed.
        QVERIFY2(centreOffset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centreOffset.x()).arg(centreOffset.y())));
    }
    QVERIFY(driver.form.isVisible());
}

void HelpAndAboutTest::helpOpensThePage() {
    FormDriver driver;
    driver.form.setHelpFile(QStringLiteral(VELTRUM_HELP_SOURCE));
    driver.find<QAction>(QStringLiteral("Help2"))->trigger();

    auto* browser = driver.find<QTextBrowser>(QStringLiteral("HelpBrowser"));
    QVERIFY(browser->window()->isVisible());
    QCOMPARE(browser->documentTitle(), QStringLiteral("Veltrum ヘルプ"));
    // The makers' tools too, with the Debian packages their word lists come from.
    for (const char* topic : {"問題の入力", "解の決まり", "問題ファイル", "結果の保存",
                              "入力中に判定", "作問", "wamerican", "skkdic"}) {
        QVERIFY2(browser->toPlainText().contains(QString::fromUtf8(topic)), topic);
    }
    // The scripted dialogs collect the messages shown, so an empty list means that the page was
    // found without complaint.
    QVERIFY(driver.dialogs.messages.isEmpty());

    // Inside the screen's free area, and level with the main window where the screen allows.
    const QRect available = driver.form.screen()->availableGeometry();
    const QRect help = browser->window()->frameGeometry();
    QVERIFY2(available.contains(help), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(help.x())
                                                      .arg(help.y())
                                                      .arg(help.width())
                                                      .arg(help.height())));
}

// The help window's frame beside the main window's on a 1280 x 1024 screen with a 30-pixel
// panel at the top.
void HelpAndAboutTest::helpBesideTheWindow_data() {
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("placed");

    // The owner ends at 40 + 560 = 600, and 600 + 640 = 1240 still fits into 1280. The top stays
    // level at 200.
    QTest::newRow("room on the right")
        << QRect(40, 200, 560, 430) << QSize(640, 600) << QRect(600, 200, 640, 600);
    // The right has 1280 - 1217 = 63 pixels and the left 657, so the window ends where the owner
    // begins: 657 - 600 = 57.
    QTest::newRow("room on the left only")
        << QRect(657, 300, 560, 430) << QSize(600, 600) << QRect(57, 300, 600, 600);
    // 400 pixels on the left and 320 on the right are both short of 640. The left has more, so the
    // window starts at the screen's edge and overlaps the owner.
    QTest::newRow("no room: against the roomier side")
        << QRect(400, 300, 560, 430) << QSize(640, 600) << QRect(0, 300, 640, 600);
    // Here 100 pixels on the left stand against 620 on the right, so the window ends at the right
    // edge: 1280 - 800 = 480.
    QTest::newRow("no room, more on the right")
        << QRect(100, 300, 560, 430) << QSize(800, 600) << QRect(480, 300, 800, 600);
    // From 800 the window would reach down to 1400, but the free area ends at 1024, so the top
    // moves up to 1024 - 600 = 424.
    QTest::newRow("low window: lifted into the screen")
        << QRect(10, 800, 400, 200) << QSize(640, 600) << QRect(410, 424, 640, 600);
    // A height of 2000 is cut to the free 994, and the top then has to be the free area's own, 30.
    QTest::newRow("taller than the screen: made smaller")
        << QRect(10, 100, 400, 200) << QSize(640, 2000) << QRect(410, 30, 640, 994);
}

void HelpAndAboutTest::helpBesideTheWindow() {
    QFETCH(QRect, owner);
    QFETCH(QSize, size);
    QFETCH(QRect, placed);
    // The panel takes the top 30 of the 1024 pixels, which leaves 994.
    const QRect available(0, 30, 1280, 994);
    QCOMPARE(veltrum::besideWindow(owner, size, available), placed);
}

void HelpAndAboutTest::missingHelpGivesAMessage() {
    FormDriver driver;
    const QString missing = QStringLiteral("/nonexistent/veltrum-help.html");
    driver.form.setHelpFile(missing);
    driver.find<QAction>(QStringLiteral("Help2"))->trigger();
    QCOMPARE(driver.dialogs.messages.size(), 1);
    QVERIFY(driver.dialogs.messages.front().contains(missing));
    // This asks the form directly, because the driver's find aborts the program when a control is
    // absent, and absence is what is expected here.
    QVERIFY(!driver.form.findChild<QTextBrowser*>(QStringLiteral("HelpBrowser")));

    driver.solve(QStringLiteral("SEND\nMORE\nMONEY")); // the program goes on
    QCOMPARE(driver.memoText(4), QStringLiteral("1"));
}

// On a screen scaled 2x the icon and the about box picture are the ones drawn at twice the
// size, not the small ones enlarged (this test also runs with QT_SCALE_FACTOR=2).
void HelpAndAboutTest::picturesForTheScreensScale() {
    FormDriver driver;
    const qreal scale = driver.form.devicePixelRatioF();
    const QString suffix = scale >= 2 ? QStringLiteral("@2x") : QString();
    const auto pixels = [](const QPixmap& pixmap) {
        // Images are equal only if their formats are too, and a pixmap's format depends on the
        // platform, so both sides are brought to the same one.
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const auto drawn = [&](const char* name) {
        return QImage(QStringLiteral(":/veltrum/%1%2.png").arg(QLatin1String(name), suffix))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };

    // The size is in logical pixels: 32 at a scale of 2 asks for an image of 64 by 64.
    QCOMPARE(pixels(veltrum::applicationIcon().pixmap(QSize(32, 32), scale)), drawn("veltrum-32"));
    // The label is found although the about box has not been opened, so the box must already exist
    // as a child of the main window.
    const QPixmap picture = driver.find<QLabel>(QStringLiteral("ProgramIcon"))->pixmap();
    QCOMPARE(picture.devicePixelRatio(), scale);
    QCOMPARE(pixels(picture), drawn("veltrum-about"));
}

// The real boxes: titled with the application's name, the text, one OK button.
void HelpAndAboutTest::systemBoxes_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");
    QTest::newRow("error box") << true << int(QMessageBox::Critical);
    QTest::newRow("message box") << false << int(QMessageBox::NoIcon);
}

void HelpAndAboutTest::systemBoxes() {
    QFETCH(bool, error);
    QFETCH(int, icon);
    veltrum::SystemDialogs dialogs;
    const QString text = QStringLiteral("'ｱ' は整数ではありません");
    QMessageBox* seen = nullptr;
    QString title, shownText;
    // No icon has the value -1, while NoIcon is 0, so a box that was never read cannot pass for
    // the message box.
    int shownIcon = -1;
    QMessageBox::StandardButtons buttons;
    whileModal(
        [&] {
            if (error) {
                dialogs.showError(nullptr, text);
            } else {
                dialogs.showMessage(nullptr, text);
            }
        },
        [&](QWidget* modal) {
            seen = qobject_cast<QMessageBox*>(modal);
            if (!seen) {
                // A modal window of another kind is closed as well, so that the call that opened
                // it returns and the test can fail on the null `seen`.
                modal->close();
                return;
            }
            title = seen->windowTitle();
            shownText = seen->text();
            shownIcon = seen->icon();
            buttons = seen->standardButtons();
            // Everything is read before this click, which ends the box. Afterwards `seen` is only
            // compared with null and never followed.
            QTest::mouseClick(seen->button(QMessageBox::Ok), Qt::LeftButton);
        });
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Veltrum"));
    QCOMPARE(shownText, text);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(HelpAndAboutTest)
#include "helpandabout_test.moc"
