// The real file dialogs open in the folder used last, kept in the user's settings from one run
// to the next, and in the current folder the first time.
#include "formdriver.h"
#include "ui/shared/userdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using veltrum::FileDialog;
using veltrum::SystemDialogs;

namespace {

// Runs a file dialog of `dialogs`, picks `file` in it (cancels when empty) and returns the
// folder the dialog opened in.
QString openedIn(SystemDialogs& dialogs, FileDialog which, const QString& file) {
    QString folder;
    // The timer is queued before chooseFile blocks below, so this lambda runs inside the dialog's
    // own event loop. It has to close the dialog, by accept or reject, for chooseFile to return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("no file dialog");
            return;
        }
        // The folder is read before selectFile, because selecting a file by its full path can move
        // the dialog to that file's folder.
        folder = dialog->directory().absolutePath();
        if (file.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, protected there
        }
    });
    const std::optional<QString> chosen = dialogs.chooseFile(nullptr, which);
    // A cancel gives no value, which becomes a null string and equals an empty `file`. On a
    // mismatch the empty return value fails the caller's comparison with a real folder.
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
        // setPath does not affect QSettings objects that already exist, so it comes before the
        // start-up code. From here on the user's own settings are neither read nor changed.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        veltrum::testing::startLikeTheProgram();
    }
    void opensInTheFolderUsedLast();
    void listInJapaneseWithNothingCut();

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
    // Each call returns the folder from before its own pick. The first opens in the current folder
    // and picks in 問題, the second opens in 問題 and picks in reports, the third opens in reports.
    // Opening and saving share one remembered folder.
    QCOMPARE(openedIn(dialogs, FileDialog::OpenDialog1, problemFile), QDir::currentPath());
    QCOMPARE(openedIn(dialogs, FileDialog::SaveDialog1, reports + QStringLiteral("/r.txt")),
             problems);
    QCOMPARE(openedIn(dialogs, FileDialog::OpenDialog1, {}), reports);
    QCOMPARE(openedIn(dialogs, FileDialog::OpenDialog1, {}), reports); // a cancel changes nothing

    // The next run starts where this one ended; a folder since removed gives the current one.
    QVERIFY(QFile::exists(m_settings.filePath(QStringLiteral("Veltrum/Veltrum.conf"))));
    // A second object stands in for a restart, as it starts without the state held in `dialogs`.
    SystemDialogs nextRun;
    QCOMPARE(openedIn(nextRun, FileDialog::SaveDialog1, {}), reports);
    // The folder goes only after `nextRun` has opened in it once, so the same object has to notice
    // that it has disappeared.
    QVERIFY(QDir(reports).removeRecursively());
    QCOMPARE(openedIn(nextRun, FileDialog::OpenDialog1, {}), QDir::currentPath());
}

// The list's columns hold their texts whole, and its sizes, types and dates are written in
// Japanese.
void FileDialogFolderTest::listInJapaneseWithNothingCut() {
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("問題集")));
    const auto create = [&work](const QString& name, qsizetype size) {
        QFile file(work.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
    };
    QVERIFY(create(QStringLiteral("send-more-money.txt"), 133));
    // 23000 / 1024 is 22.46, shown below as 22.5 KB, while the 133 bytes above stay under one KB
    // and are shown as bytes.
    QVERIFY(create(QStringLiteral("大きな結果のファイル.txt"), 23000));
    // A folder remembered from the test before is dropped, so the dialog opens in the current
    // folder, which is set to `work` next.
    QSettings().clear();
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());

    QMap<QString, QStringList> rows; // name -> size, type, date
    QStringList cut;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (!list) {
            qWarning("no file list");
            return;
        }
        QAbstractItemModel* model = list->model();
        const QModelIndex folder = list->rootIndex();
        // The file system model fills in the background, so the wait keeps events running until
        // the folder and the two files are there.
        if (!QTest::qWaitFor([&] { return model->rowCount(folder) == 3; }, 5000)) {
            qWarning("the list did not fill");
        }
        QTest::qWait(200); // the sizes and dates follow the names
        for (int row = 0; row < model->rowCount(folder); ++row) {
            QStringList texts;
            for (int column = 0; column < 4; ++column) {
                // The view's root is the opened folder, not the model's root, so `folder` is the
                // parent of each index.
                const QModelIndex index = model->index(row, column, folder);
                const QString text = index.data().toString();
                texts << text;
                // The name column also has to hold the icon and a gap: a 16-pixel icon asks for 24
                // pixels beyond the text.
                const int needed = list->fontMetrics().horizontalAdvance(text) +
                                   (column == 0 ? list->iconSize().width() + 8 : 0);
                if (needed > list->columnWidth(column)) {
                    cut << text;
                }
            }
            // takeFirst removes the name, leaving size at 0, type at 1 and date at 2. insert takes
            // the list by reference, so it sees the shortened one whichever argument is evaluated
            // first.
            rows.insert(texts.takeFirst(), texts);
        }
        dialog->reject();
    });
    SystemDialogs dialogs;
    QVERIFY(!dialogs.chooseFile(nullptr, FileDialog::OpenDialog1));
    QDir::setCurrent(before);

    QCOMPARE(cut, QStringList());
    // If the dialog or its list never came up, `cut` is empty too; the row count is what catches
    // that.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.value(QStringLiteral("問題集")).value(1), QStringLiteral("フォルダー"));
    QCOMPARE(rows.value(QStringLiteral("send-more-money.txt")).value(0),
             QStringLiteral("133 バイト"));
    QCOMPARE(rows.value(QStringLiteral("大きな結果のファイル.txt")).value(0),
             QStringLiteral("22.5 KB"));
    const QRegularExpression date(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d$"));
    for (const QStringList& details : rows) {
        QVERIFY2(date.match(details.value(2)).hasMatch(), qPrintable(details.value(2)));
    }
}

QTEST_MAIN(FileDialogFolderTest)
#include "filedialogfolder_test.moc"
