// The real file dialogs open in the folder used last, kept in the user's settings from one run
// to the next, and in the current folder the first time.
#include "formdriver.h"
#include "ui/shared/userdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using veltrum::FileDialog;
using veltrum::SystemDialogs;

namespace {

// Runs a file dialog of `dialogs`, picks `file` in it (cancels when empty) and returns the
// folder the dialog opened in.
QString openedIn(SystemDialogs& dialogs, FileDialog which, const QString& file) {
    QString folder;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("no file dialog");
            return;
        }
        folder = dialog->directory().absolutePath();
        if (file.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, protected there
        }
    });
    const std::optional<QString> chosen = dialogs.chooseFile(nullptr, which);
    if (chosen.value_or(QString()) != file) {
        qWarning("chose %s", qPrintable(chosen.value_or(QStringLiteral("nothing"))));
        return {};
    }
    return folder;
}

} // namespace

class FileDialogFolderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        veltrum::testing::startLikeTheProgram();
    }
    void opensInTheFolderUsedLast();

private:
    QTemporaryDir m_settings;
};

void FileDialogFolderTest::opensInTheFolderUsedLast() {
    QTemporaryDir work;
    const QString problems = work.filePath(QStringLiteral("問題"));
    const QString reports = work.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(problems) && QDir().mkpath(reports));
    const QString problemFile = problems + QStringLiteral("/p.txt");
    QFile created(problemFile);
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();

    SystemDialogs dialogs;
    QCOMPARE(openedIn(dialogs, FileDialog::OpenDialog1, problemFile), QDir::currentPath());
    QCOMPARE(openedIn(dialogs, FileDialog::SaveDialog1, reports + QStringLiteral("/r.txt")),
             problems);
    QCOMPARE(openedIn(dialogs, FileDialog::OpenDialog1, {}), reports);
    QCOMPARE(openedIn(dialogs, FileDialog::OpenDialog1, {}), reports); // a cancel changes nothing

    // The next run starts where this one ended; a folder since removed gives the current one.
    QVERIFY(QFile::exists(m_settings.filePath(QStringLiteral("Veltrum/Veltrum.conf"))));
    SystemDialogs nextRun;
    QCOMPARE(openedIn(nextRun, FileDialog::SaveDialog1, {}), reports);
    QVERIFY(QDir(reports).removeRecursively());
    QCOMPARE(openedIn(nextRun, FileDialog::OpenDialog1, {}), QDir::currentPath());
}

QTEST_MAIN(FileDialogFolderTest)
#include "filedialogfolder_test.moc"
