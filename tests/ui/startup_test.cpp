// Start-up: Qt's own texts in Japanese (or in English when the translations are missing), and
// window titles that reach the window system exactly as the windows set them.
#include "formdriver.h"
#include "ui/main/startup.h"
#include "ui/shared/userdialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using veltrum::testing::FormDriver;

namespace {

// Texts of Qt's own that the user meets: the file dialog and the memos' context menu.
struct QtTexts {
    QString lookIn;
    QString cancel;
    QStringList contextMenu;
};

QtTexts qtTexts() {
    QtTexts texts;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    texts.lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
    texts.cancel = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
    QPlainTextEdit memo;
    const std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts.contextMenu << action->text();
        }
    }
    return texts;
}

bool hasKanaOrKanji(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'\u3040' && c <= u'\u30FF') || (c >= u'\u4E00' && c <= u'\u9FFF');
    });
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // In this order: the missing translations first, before start-up loads the real ones.
    void missingTranslationsLeaveEnglish();
    void qtTextsInJapanese();
    void titlesAsSet();
};

void StartupTest::missingTranslationsLeaveEnglish() {
    QTemporaryDir empty;
    QVERIFY(!veltrum::loadQtTranslations(*qApp, empty.path()));
    const QtTexts texts = qtTexts();
    QCOMPARE(texts.lookIn, QStringLiteral("Look in:"));
    QCOMPARE(texts.cancel, QStringLiteral("Cancel"));

    // The window works as ever.
    FormDriver driver;
    driver.solve(QStringLiteral("SEND\nMORE\nMONEY"));
    QCOMPARE(driver.memoText(4), QStringLiteral("1"));
}

void StartupTest::qtTextsInJapanese() {
    veltrum::startApplication(*qApp);
    const QtTexts texts = qtTexts();
    QCOMPARE(texts.cancel, QStringLiteral("キャンセル"));
    QVERIFY2(hasKanaOrKanji(texts.lookIn), qPrintable(texts.lookIn));
    QVERIFY(!texts.contextMenu.isEmpty());
    for (const QString& item : texts.contextMenu) {
        QVERIFY2(hasKanaOrKanji(item), qPrintable(item));
    }
}

void StartupTest::titlesAsSet() {
    // Qt's window system layer appends an explicitly set display name to every title
    // ("バージョン情報 — Veltrum"). Start-up sets none: the display name still follows the
    // application's name, and the boxes take that name as their title.
    const QString name = QCoreApplication::applicationName();
    QCOMPARE(name, QStringLiteral("Veltrum"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(name);
    QCOMPARE(displayName, QStringLiteral("probe"));
    QCOMPARE(veltrum::applicationTitle(), QStringLiteral("Veltrum"));
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
