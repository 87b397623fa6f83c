// Load, save and report through the window, with the file dialogs answered in advance: what
// reaches the memos and the files, the messages, and what the commands leave alone.
#include "files/resultreport.h"
#include "formdriver.h"
#include "tests/support/sjis.h"
#include "text/messages.h"
#include "ui/shared/textconversion.h"
#include "ui/shared/uitext.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using veltrum::testing::FormDriver;

namespace {

// Literals in this source are UTF-8, while the files hold Shift_JIS, so expected and input bytes
// pass through here before they are compared or written.
QByteArray sjis(const char* utf8) {
    return QByteArray::fromStdString(veltrum::testing::sjis(utf8));
}

// The message constants are CP932 bytes, but the dialogs record QString. Expected messages are
// converted here so that both sides of a comparison are Unicode.
QString shown(std::string_view cp932) {
    return veltrum::fromCp932(cp932);
}

// A file that cannot be opened reads as "(missing)", so a row can expect "nothing was written"
// with the same byte comparison as any other content. An existing empty file gives an empty array
// and stays distinct from it.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The file is opened without the Text flag, so the bytes land as given and CR LF is not
// translated. A failed check is recorded but returns only from this helper, so the calling test
// goes on. The file is closed when the local QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The report of TO + GO = OUT (21 + 81 = 102) with the annotation "#例題".
QByteArray toGoOutReport() {
    // The report is compared byte for byte, so spacing counts. The rule above the sum has five
    // dashes in the problem block but six in the solution block. The notice is appended without
    // conversion, directly after ten spaces.
    return sjis("-------- Veltrum --------\r\n"
                "\r\n"
                "#例題\r\n"
                "<問題>\r\n"
                "\r\n"
                "   TO\r\n"
                "+  GO\r\n"
                "-----\r\n"
                "  OUT\r\n"
                "\r\n"
                "一意解です。\r\n"
                "\r\n"
                "<解: 1>\r\n"
                "\r\n"
                "   21\r\n"
                "+  81\r\n"
                "------\r\n"
                "  102\r\n"
                "\r\n"
                "solved by Veltrum version 0.41\r\n"
                "          ") +
           QByteArray::fromStdString(std::string(veltrum::makersNotice)) + "\r\n";
}

} // namespace

// The tests build their own FormDriver, so memos, buttons and queued answers start fresh. Only the
// temporary folder is shared, which is why data-driven tests put the row's tag in the file name:
// one row must not find another row's file.
class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots and runs none of them if it fails, so the
    // later tests can rely on the start-up settings and on a usable folder.
    void initTestCase() {
        veltrum::testing::startLikeTheProgram();
        QVERIFY(m_folder.isValid());
    }

    void load_data();
    void load();
    void loadReleasesTheEarlierSolutions();
    void refusedLoadKeepsWhatWasTyped();
    void saveProblem_data();
    void saveProblem();
    void saveRefusesUnmappableCharacter();
    void report_data();
    void report();
    void reportCannotOpen();
    void askBeforeReplacing_data();
    void askBeforeReplacing();
    void reportOfEditedProblemAsksFirst_data();
    void reportOfEditedProblemAsksFirst();
    void japaneseFileNameRoundTrip();

private:
    // Only composes the name; nothing is created. A path such as "missing/report.txt" therefore
    // points into a folder that does not exist.
    QString path(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

// Every row starts after a solve of A + A + A = B stepped to its second solution, so that the
// view, Button10 and the navigation buttons have something to lose.
void FileCommandsTest::load_data() {
    QTest::addColumn<QString>("answer"); // "file", "missing" or "" (cancel)
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");    // Memo1 afterwards
    QTest::addColumn<QString>("annotation"); // Memo5 afterwards
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("loaded"); // view emptied and Button10 off

    // The problem as typed has no final line end, while a loaded one gets "\n" after its last
    // line. The two forms let a row tell a kept Memo1 from a reloaded one.
    const QString solved = QStringLiteral("A\nA\nA\nB");
    const QString longLine(127, u'A');
    // Lines are sorted one by one: "#例題" and the blank line go to Memo5, giving "#例題\n\n", and the
    // other three go to Memo1 in their order.
    QTest::newRow("problem and annotation lines, CR LF")
        << "file" << sjis("#例題\r\nSEND\r\nMORE\r\n\r\nMONEY\r\n") << "SEND\nMORE\nMONEY\n"
        << "#例題\n\n"
        << "" << true;
    // The two marker lines are dropped and what stands between them goes to Memo5, even "覆面算",
    // which has no "#". The last line gains the line end it lacked.
    QTest::newRow("comment block, last line without line end")
        << "file" << sjis("<!--comment\r\n覆面算\r\n#1\r\ncomment-->\r\nTO GO OUT") << "TO GO OUT\n"
        << "覆面算\n#1\n"
        << "" << true;
    // An empty file is a successful load, not a refusal: the earlier problem and the "#a"
    // annotation are both cleared.
    QTest::newRow("empty file") << "file" << QByteArray() << ""
                                << ""
                                << "" << true;
    QTest::newRow("line too long: nothing changes")
        << "file" << QByteArray("SEND\n") + longLine.toLatin1() + "\nMORE\n"
        << solved << "#a\n"
        << shown(veltrum::text::withLineNumber(veltrum::text::inputLineTooLong, 2)) << false;
    // The dialog still answers with a path, but the test writes no file there, so the open itself
    // fails.
    QTest::newRow("file that cannot be opened") << "missing" << QByteArray() << solved << "#a\n"
                                                << shown(veltrum::text::cannotOpenInput) << false;
    QTest::newRow("dialog cancelled") << "" << QByteArray() << solved << "#a\n"
                                      << "" << false;
}

void FileCommandsTest::load() {
    QFETCH(QString, answer);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QFETCH(QString, annotation);
    QFETCH(QString, message);
    QFETCH(bool, loaded);
    FormDriver driver;
    // Set before the load so that the refused and cancelled rows can show that Memo5 keeps its
    // text too.
    driver.memo(5)->setPlainText(QStringLiteral("#a\n"));
    driver.solve(QStringLiteral("A\nA\nA\nB"));
    driver.click(QStringLiteral("Button6"));
    const QString file = path(QStringLiteral("load-%1.txt").arg(QTest::currentDataTag()));
    if (answer == QLatin1String("file")) {
        writeFile(file, bytes);
    }
    // Answers are queued before the click because the dialog is asked for during it. An empty
    // string stands for a cancelled dialog.
    driver.dialogs.fileAnswers << (answer.isEmpty() ? QString() : file);

    driver.click(QStringLiteral("Button8"));
    QCOMPARE(driver.dialogs.dialogsRun, std::vector{veltrum::FileDialog::OpenDialog1});
    QCOMPARE(driver.memoText(1), problem);
    QCOMPARE(driver.memoText(5), annotation);
    QCOMPARE(driver.dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(driver.memoText(2).isEmpty(), loaded); // emptied only by a whole load
    // The navigation buttons keep their state in every case; Button10 goes off on a full load.
    QCOMPARE(driver.buttonStates(),
             loaded ? QStringLiteral("1111111110") : QStringLiteral("1111111111"));
    // After a load the focus is expected in Memo1, on the new problem. The other rows make no
    // claim about focus.
    if (loaded) {
        QCOMPARE(driver.form.focusWidget(), driver.memo(1));
    }
}

// The loaded problem takes the place of the solved one: no navigation brings back a solution
// of the earlier problem beside it.
void FileCommandsTest::loadReleasesTheEarlierSolutions() {
    FormDriver driver;
    driver.solve(QStringLiteral("A\nA\nA\nB"));
    const QString file = path(QStringLiteral("other.txt"));
    writeFile(file, "SEND\r\nMORE\r\nMONEY\r\n");
    driver.dialogs.fileAnswers << file;
    driver.click(QStringLiteral("Button8"));
    // The navigation buttons may still be on after a load, as load() expects, so each is pressed
    // in turn. A solution kept from A + A + A = B would then reappear in one of the three memos.
    for (int n = 4; n <= 7; ++n) {
        driver.button(n)->click();
        QVERIFY(driver.memoText(2).isEmpty());
        QVERIFY(driver.memoText(4).isEmpty());
        QVERIFY(driver.memoText(6).isEmpty());
    }
    QCOMPARE(driver.memoText(1), QStringLiteral("SEND\nMORE\nMONEY\n"));
}

// A file too large to load leaves both memos as typed, with their undo.
void FileCommandsTest::refusedLoadKeepsWhatWasTyped() {
    FormDriver driver;
    // The text is typed key by key because setPlainText would clear the undo history, which is
    // checked at the end.
    QTest::keyClicks(driver.memo(1), QStringLiteral("TO GO OUT"));
    QTest::keyClicks(driver.memo(5), QStringLiteral("#note"));
    const QString file = path(QStringLiteral("huge.txt"));
    // 5 bytes times 262,144 is 1,310,720 bytes. Each line is short, so the refusal comes from the
    // size of the file and not from the line limit.
    writeFile(file, QByteArray("SEND\n").repeated(1 << 18));
    driver.dialogs.fileAnswers << file;
    driver.click(QStringLiteral("Button8"));
    QCOMPARE(driver.dialogs.messages.size(), 1);
    QVERIFY(driver.dialogs.messages.front().contains(QStringLiteral("大きすぎます")));
    QCOMPARE(driver.memoText(1), QStringLiteral("TO GO OUT"));
    QCOMPARE(driver.memoText(5), QStringLiteral("#note"));
    driver.memo(1)->undo();
    // "TO GO OUT" has 9 characters, so any shorter text proves that an undo step survived. How
    // much one undo takes back is left open.
    QVERIFY(driver.memoText(1).size() < 9);
}

void FileCommandsTest::saveProblem_data() {
    QTest::addColumn<QString>("annotation");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("answer"); // "file", "no folder" or "" (cancel)
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("message");

    // The blank line inside the annotation is kept within the block. Neither memo ends in a line
    // end here, yet the last line of each gets CR LF in the file.
    QTest::newRow("annotations in one comment block, then the problem")
        << "#例題\n\n覆面算"
        << "SEND\nMORE\nMONEY"
        << "file"
        << sjis("<!--comment\r\n#例題\r\n\r\n覆面算\r\ncomment-->\r\nSEND\r\nMORE\r\nMONEY\r\n")
        << "";
    // The problem already ends in "\n", and no extra blank line may follow it. Full-width letters
    // are written as they are, not turned into ASCII.
    QTest::newRow("no annotation, no comment block")
        << ""
        << "ＳＥＮＤ ＭＯＲＥ\nＭＯＮＥＹ\n"
        << "file" << sjis("ＳＥＮＤ ＭＯＲＥ\r\nＭＯＮＥＹ\r\n") << "";
    QTest::newRow("folder that does not exist")
        << ""
        << "SEND"
        << "no folder" << QByteArray("(missing)") << shown(veltrum::text::cannotOpenOutput);
    // The file name of this row is never created, so reading it back gives "(missing)".
    QTest::newRow("dialog cancelled") << ""
                                      << "SEND"
                                      << "" << QByteArray("(missing)") << "";
}

void FileCommandsTest::saveProblem() {
    QFETCH(QString, annotation);
    QFETCH(QString, problem);
    QFETCH(QString, answer);
    QFETCH(QByteArray, written);
    QFETCH(QString, message);
    FormDriver driver;
    driver.memo(5)->setPlainText(annotation);
    driver.setProblem(problem);
    const QString file = answer == QLatin1String("no folder")
                             ? path(QStringLiteral("missing/problem.txt"))
                             : path(QStringLiteral("save-%1.txt").arg(QTest::currentDataTag()));
    driver.dialogs.fileAnswers << (answer.isEmpty() ? QString() : file);
    // Taken after the memos are filled, since the comparison at the end is about what the save
    // alone changes.
    const QString buttonsBefore = driver.buttonStates();

    driver.click(QStringLiteral("Button9"));
    QCOMPARE(driver.dialogs.dialogsRun, std::vector{veltrum::FileDialog::SaveDialog1});
    QCOMPARE(readFile(file), written);
    QCOMPARE(driver.dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(driver.memoText(1), problem);
    QCOMPARE(driver.memoText(5), annotation);
    QCOMPARE(driver.buttonStates(), buttonsBefore);
}

// A character the file cannot hold stops the save in the error box; the old file stays.
void FileCommandsTest::saveRefusesUnmappableCharacter() {
    FormDriver driver;
    const QString file = path(QStringLiteral("kept.txt"));
    writeFile(file, "OLD\r\n");
    // The emoji has no code in Shift_JIS. It stands in the annotation, so the check has to cover
    // Memo5 and not just the problem.
    driver.memo(5)->setPlainText(QStringLiteral("#😀"));
    driver.setProblem(QStringLiteral("SEND\nMORE\nMONEY"));
    driver.dialogs.fileAnswers << file;

    driver.click(QStringLiteral("Button9"));
    QCOMPARE(driver.dialogs.errors.size(), 1);
    QVERIFY(driver.dialogs.errors.front().startsWith(QStringLiteral("「😀」")));
    // If writing began before the conversion failed, the old content would already be cut off or
    // replaced here.
    QCOMPARE(readFile(file), QByteArray("OLD\r\n"));
    // Nothing was solved, so the navigation buttons 4 to 7 and Button10 are off, while loading and
    // saving with 8 and 9 stay possible.
    QCOMPARE(driver.buttonStates(), QStringLiteral("1110000110"));
}

void FileCommandsTest::report_data() {
    QTest::addColumn<int>("mode"); // RadioGroup1: 0 append, 1 overwrite
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("times");
    QTest::addColumn<QByteArray>("after");

    const QByteArray report = toGoOutReport();
    QTest::newRow("overwrite replaces what the file held")
        << 1 << QByteArray("OLD\r\n") << 1 << report;
    QTest::newRow("append goes after what the file held")
        << 0 << QByteArray("OLD\r\n") << 1 << QByteArray("OLD\r\n") + report;
    // With nothing in "before" the file is not created in advance, so the first append has to
    // create it and the second adds a complete report, heading included.
    QTest::newRow("append twice gives two whole reports")
        << 0 << QByteArray() << 2 << report + report;
}

void FileCommandsTest::report() {
    QFETCH(int, mode);
    QFETCH(QByteArray, before);
    QFETCH(int, times);
    QFETCH(QByteArray, after);
    FormDriver driver;
    driver.memo(5)->setPlainText(QStringLiteral("#例題"));
    driver.solve(QStringLiteral("TO\nGO\nOUT"));
    driver.find<QRadioButton>(QStringLiteral("RadioGroup1Item%1").arg(mode))->setChecked(true);
    const QString file = path(QStringLiteral("report-%1.txt").arg(QTest::currentDataTag()));
    if (!before.isEmpty()) {
        writeFile(file, before);
    }
    const QString view = driver.memoText(2);

    for (int i = 0; i < times; ++i) {
        // Each click runs the dialog again and uses up one answer, so one is queued per round.
        driver.dialogs.fileAnswers << file;
        driver.click(QStringLiteral("Button10"));
    }
    QCOMPARE(readFile(file), after);
    QVERIFY(driver.dialogs.messages.isEmpty());
    // TO + GO = OUT has a single solution, so buttons 4 to 7 have nowhere to go and are off.
    // Button10 stays on after a report, which the second round of the append row depends on.
    QCOMPARE(driver.buttonStates(), QStringLiteral("1110000111"));
    QCOMPARE(driver.memoText(2), view);
}

// A failed open gives a message and leaves Button10 on, so the report can be tried again with
// another file.
void FileCommandsTest::reportCannotOpen() {
    FormDriver driver;
    driver.solve(QStringLiteral("TO\nGO\nOUT"));
    driver.dialogs.fileAnswers << path(QStringLiteral("missing/report.txt"));
    driver.click(QStringLiteral("Button10"));
    QCOMPARE(driver.dialogs.messages, QStringList{shown(veltrum::text::cannotOpenOutput)});
    QCOMPARE(driver.buttonStates(), QStringLiteral("1110000111"));
}

void FileCommandsTest::askBeforeReplacing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode"); // RadioGroup1: 0 append, 1 overwrite
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");

    // The Button9 rows run with append selected and are still asked about an existing file: that
    // choice concerns reports, not the saving of a problem.
    QTest::newRow("save problem, new file") << "Button9" << 0 << false << false << false << true;
    QTest::newRow("save problem, replace: no") << "Button9" << 0 << true << false << true << false;
    QTest::newRow("save problem, replace: yes") << "Button9" << 0 << true << true << true << true;
    QTest::newRow("report over, new file") << "Button10" << 1 << false << false << false << true;
    QTest::newRow("report over, replace: no") << "Button10" << 1 << true << false << true << false;
    QTest::newRow("report over, replace: yes") << "Button10" << 1 << true << true << true << true;
    // The queued answer is no, so an unexpected question would show up twice: in the count of
    // questions and as a file left unwritten.
    QTest::newRow("report appended: no question")
        << "Button10" << 0 << true << false << false << true;
}

// A command that would replace an existing file asks first, naming it; no keeps the file.
void FileCommandsTest::askBeforeReplacing() {
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(bool, exists);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    FormDriver driver;
    // Button10 is off until something has been solved, so the report rows need this. The save rows
    // share the same start.
    driver.solve(QStringLiteral("TO\nGO\nOUT"));
    driver.find<QRadioButton>(QStringLiteral("RadioGroup1Item%1").arg(mode))->setChecked(true);
    // Kept apart from the full path because the question names the file without its folder.
    const QString name = QStringLiteral("keep-%1.txt").arg(QTest::currentDataTag());
    const QString file = path(name);
    if (exists) {
        writeFile(file, "KEEP ME\r\n");
    }
    driver.dialogs.fileAnswers << file;
    driver.dialogs.answers << answer;

    driver.click(button);
    QCOMPARE(driver.dialogs.questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(driver.dialogs.questions.front(), veltrum::uitext::replaceFileQuestion(name));
    }
    const QByteArray after = readFile(file);
    // Any change from the starting content counts as written: "KEEP ME" for an existing file,
    // "(missing)" for a new one. An append changes the bytes as well, so one comparison serves all
    // rows.
    QCOMPARE(after != QByteArray(exists ? "KEEP ME\r\n" : "(missing)"), written);
    QVERIFY(driver.dialogs.messages.isEmpty());
}

void FileCommandsTest::reportOfEditedProblemAsksFirst_data() {
    QTest::addColumn<QString>("edit"); // appended to 問題 after the solve
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");

    QTest::newRow("unedited: no question") << "" << false << false << true;
    QTest::newRow("a line added, no") << "\nIN" << false << true << false;
    QTest::newRow("a line added, yes") << "\nIN" << true << true << true;
    // The letter goes to the end of the last line, making OUT into OUTX, so the number of lines
    // stays at three and only the text differs from what was solved.
    QTest::newRow("a letter changed, no") << "X" << false << true << false;
}

// The report shows 問題 as it stands over the solutions of what was solved: when the two
// differ, the user is asked before the save dialog, and no keeps everything as it was.
void FileCommandsTest::reportOfEditedProblemAsksFirst() {
    QFETCH(QString, edit);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    FormDriver driver;
    driver.solve(QStringLiteral("TO\nGO\nOUT"));
    // The edit goes in at the end of the document through a cursor, after the solve, so the
    // solutions stay while the problem text moves on. Inserting an empty string leaves the text
    // equal to the solved one.
    QTextCursor end(driver.memo(1)->document());
    end.movePosition(QTextCursor::End);
    end.insertText(edit);
    // No earlier step creates this file, so the question about replacing a file cannot join the
    // one checked below.
    const QString file = path(QStringLiteral("edited-%1.txt").arg(QTest::currentDataTag()));
    driver.dialogs.fileAnswers << file;
    driver.dialogs.answers << answer;

    driver.click(QStringLiteral("Button10"));
    QCOMPARE(driver.dialogs.questions,
             asked ? QStringList{veltrum::uitext::reportEditedProblemQuestion()} : QStringList());
    // No dialog at all after a "no" proves that the question comes first; the queued file name is
    // then left unused.
    QCOMPARE(driver.dialogs.dialogsRun.size(), saved ? 1u : 0u);
    QCOMPARE(QFile::exists(file), saved);
}

// The chosen name reaches the file system in its own encoding.
void FileCommandsTest::japaneseFileNameRoundTrip() {
    const QString file = path(QStringLiteral("覆面算の問題.txt"));
    {
        // The inner block ends the first window before the second is made, so the problem read at
        // the end can only have come from the file.
        FormDriver driver;
        driver.setProblem(QStringLiteral("SEND\nMORE\nMONEY"));
        driver.dialogs.fileAnswers << file;
        driver.click(QStringLiteral("Button9"));
        QVERIFY(driver.dialogs.messages.isEmpty());
    }
    // Looks the file up by its Unicode name. Had the save garbled the name on its way to the file
    // system, a file might exist but not under this one.
    QVERIFY(QFile::exists(file));
    FormDriver driver;
    driver.dialogs.fileAnswers << file;
    driver.click(QStringLiteral("Button8"));
    QVERIFY(driver.dialogs.messages.isEmpty());
    // The text comes back with a final "\n" that was not typed, because the save ends the last
    // line too.
    QCOMPARE(driver.memoText(1), QStringLiteral("SEND\nMORE\nMONEY\n"));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(FileCommandsTest)
#include "filecommands_test.moc"
