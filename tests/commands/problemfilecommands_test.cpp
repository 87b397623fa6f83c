// Loading and saving a problem file through the window's commands: what a user sees.
#include "commands/problemfilecommands.h"

#include "commands/solutionview.h"
#include "commands/solvecommand.h"
#include "files/problemfile.h"
#include "tests/support/fakewindow.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrum {
namespace {

using Lines = std::vector<std::string>;
using testing::FakeWindow;
using testing::readBytes;
using testing::sjis;
using testing::TempFolder;
using testing::writeBytes;

const std::string line127(127, 'x');

// Load and save through the window: what a user sees.
class ProblemFileCommand : public ::testing::Test {
protected:
    FakeWindow window;
    SolverState state;
    TempFolder folder;
};

TEST_F(ProblemFileCommand, LoadThenSaveGathersAnnotationsInOneBlock) {
    const std::string file = folder.path("problem.txt");
    writeBytes(file, "#one\nTO\n\n<!--comment\nnote\ncomment-->\nGO\n#two\nOUT");
    // Left over from an earlier solve, as it were: the load has to empty both memos.
    window.memoLines(Memo::Memo2) = {"old"};
    window.memoLines(Memo::Memo3) = {"old"};
    // With every button on beforehand, the one that the load turns off stands out in buttonStates
    // below.
    window.buttons.fill(true);

    window.dialogAnswers = {file};
    EXPECT_TRUE(Button8Click(state, window));
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"TO", "GO", "OUT"}));
    // The blank line of the file lands among the annotations, between "#one" and "note", and not
    // in the problem. The comment markers themselves are dropped.
    EXPECT_EQ(window.memoLines(Memo::Memo5), (Lines{"#one", "", "note", "#two"}));
    EXPECT_TRUE(window.memoLines(Memo::Memo2).empty());
    EXPECT_TRUE(window.memoLines(Memo::Memo3).empty());
    EXPECT_EQ(window.scrolledToTop, (std::vector<Memo>{Memo::Memo5, Memo::Memo1}));
    EXPECT_EQ(window.buttonStates(), "1111111110");
    EXPECT_EQ(window.focused, Memo::Memo1);
    EXPECT_TRUE(window.messages.empty());

    const std::string saved = folder.path("saved.txt");
    window.dialogAnswers = {saved};
    EXPECT_TRUE(Button9Click(window));
    // Saving does not give back the file that was loaded: the annotations move into one block
    // ahead of the problem, the markers are written anew, and each line ends in CR LF, even "OUT",
    // which had no line end.
    EXPECT_EQ(readBytes(saved),
              "<!--comment\r\n#one\r\n\r\nnote\r\n#two\r\ncomment-->\r\nTO\r\nGO\r\nOUT\r\n");
    EXPECT_EQ(window.dialogsRun,
              (std::vector<FileDialog>{FileDialog::OpenDialog1, FileDialog::SaveDialog1}));
}

// A file with bytes that do not decode loads, and the user is told which lines are not shown
// as they are.
TEST_F(ProblemFileCommand, LoadNamesTheLinesThatDoNotDecode) {
    const std::string file = folder.path("problem.txt");
    writeBytes(file, "#\x85\n\xFD\x40\nTO\nGO\nOUT\x82\n");
    window.dialogAnswers = {file};
    EXPECT_TRUE(Button8Click(state, window));
    // The undecodable bytes reach the memo unchanged, so the load loses nothing. A lead byte at
    // the end of a line does not swallow the line feed after it.
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"\xFD\x40", "TO", "GO", "OUT\x82"}));
    EXPECT_EQ(window.messages,
              Lines{sjis(
                  "入力ファイルにコードページ 932 として読めないバイトがあります (1, 2, 5 行目)")});
    EXPECT_EQ(window.focused, Memo::Memo1);
}

TEST_F(ProblemFileCommand, CancelledDialogsChangeNothing) {
    window.memoLines(Memo::Memo1) = {"TO"};
    // With no answer waiting in dialogAnswers the dialog counts as cancelled. Both commands return
    // true for that: cancelling is not a failure.
    EXPECT_TRUE(Button8Click(state, window));
    EXPECT_TRUE(Button9Click(window));
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"TO"}));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.buttonLog.empty());
}

// One way for a load to fail. `kind` decides how the test prepares the path, and `content` is
// written just for File.
struct LoadFailure {
    const char* name;
    std::string content; // written to the file; "" with a missing file or a folder
    enum { File, Missing, Folder } kind;
    std::string message;
};

// A load that cannot read its file whole says why and changes nothing: what was typed stays,
// and so does the last solve with its report.
TEST_F(ProblemFileCommand, RefusedLoadsChangeNothing) {
    const LoadFailure failures[] = {
        {"missing", "", LoadFailure::Missing, std::string(text::cannotOpenInput)},
        {"folder", "", LoadFailure::Folder, std::string(text::cannotReadInput)},
        {"long line", "TO\nGO\n" + line127 + "\nOUT\n", LoadFailure::File,
         text::withLineNumber(text::inputLineTooLong, 3)},
        {"too large",
         [] {
             // Grows by 5 bytes a turn until it is past the limit. With the 1048576 of the
             // expected message that takes 209716 lines, or 1048580 bytes.
             std::string lines;
             while (lines.size() <= maxProblemFileBytes) {
                 lines += "SEND\n";
             }
             return lines;
         }(),
         LoadFailure::File,
         std::string(text::inputTooLarge) + " (1048576" + std::string(text::bytesLimitTail)},
    };
    for (const LoadFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // These hide the fixture's members of the same names, so that each failure meets a fresh
        // window with a solve of its own.
        FakeWindow window;
        SolverState state;
        // A + A = B has four solutions, A from 1 to 4 with B = 2, 4, 6 and 8; the last check of
        // the loop looks for these four.
        window.memoLines(Memo::Memo1) = {"A A B"};
        Button1Click(state, window);
        window.memoLines(Memo::Memo5) = {"note"};
        const auto memosBefore = window.memos;
        const std::string buttonsBefore = window.buttonStates();
        // The solve may have switched buttons. Clearing the log here makes an empty log below mean
        // that the load touched none, not even to set the same state again.
        window.buttonLog.clear();

        std::string path = folder.path(failure.name);
        if (failure.kind == LoadFailure::File) {
            writeBytes(path, failure.content);
        } else if (failure.kind == LoadFailure::Folder) {
            path = folder.path("");
        }
        window.dialogAnswers = {path};
        EXPECT_FALSE(Button8Click(state, window));
        EXPECT_EQ(window.messages, Lines{failure.message});
        EXPECT_EQ(window.memos, memosBefore);
        EXPECT_EQ(window.buttonStates(), buttonsBefore);
        EXPECT_TRUE(window.buttonLog.empty());
        EXPECT_TRUE(window.scrolledToTop.empty());
        EXPECT_FALSE(window.focused.has_value());
        EXPECT_EQ(state.solutions.size(), 4u);
    }
}

// A load replaces the problem: the last solve's solutions go with it, as on clear, so that no
// navigation shows them beside the new problem.
TEST_F(ProblemFileCommand, LoadReleasesTheLastSolvesSolutions) {
    window.memoLines(Memo::Memo1) = {"A A B"};
    Button1Click(state, window);
    ASSERT_EQ(state.solutions.size(), 4u);
    const std::string file = folder.path("problem.txt");
    writeBytes(file, "SEND\nMORE\nMONEY\n");
    window.dialogAnswers = {file};
    EXPECT_TRUE(Button8Click(state, window));
    EXPECT_TRUE(state.solutions.empty());
    // Navigation is where stale solutions would show, so each of the four buttons is tried and
    // both memos are looked at after every click.
    for (auto* click : {Button4Click, Button5Click, Button6Click, Button7Click}) {
        click(state, window);
        EXPECT_TRUE(window.memoLines(Memo::Memo2).empty());
        EXPECT_TRUE(window.memoLines(Memo::Memo4).empty());
    }
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"SEND", "MORE", "MONEY"}));
}

TEST_F(ProblemFileCommand, SaveFailuresAreReported) {
    const struct {
        // On Linux /dev/full opens like a file but refuses what is written to it, while a path in
        // a missing folder cannot be opened at all. The two rows thus reach different messages.
        std::string path;
        std::string_view message;
    } failures[] = {
        {"/dev/full", text::cannotWriteOutput},
        {folder.path("missing/problem.txt"), text::cannotOpenOutput},
    };
    window.memoLines(Memo::Memo1) = {"TO", "GO", "OUT"};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path);
        // The window is shared by the rows, and a message from the row before would break the
        // exact comparison below.
        window.messages.clear();
        window.dialogAnswers = {failure.path};
        EXPECT_FALSE(Button9Click(window));
        EXPECT_EQ(window.messages, Lines{std::string(failure.message)});
    }
}

} // namespace
} // namespace veltrum
