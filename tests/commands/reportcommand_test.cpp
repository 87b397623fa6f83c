/*
 * Checks the layout of the result report, how it is streamed, and how the save command puts it in
 * a file. Solved fills a fake window's memos, clicks solve and keeps the window and solver state
 * together, because the report is made from both. Short problems are compared with reports written
 * out in full, and larger ones with referenceReport, which formats the same state in a simpler
 * way. A recording sink then watches the blocks go out, and the SaveResult tests drive the save
 * button with prepared dialog answers.
 */
#include "files/resultreport.h"

#include "commands/reportcommand.h"
#include "commands/solvecommand.h"
#include "tests/support/fakewindow.h"
#include "tests/support/reporttext.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace veltrum {
namespace {

using Lines = std::vector<std::string>;
using testing::FakeWindow;
using testing::readBytes;
using testing::reportText;
using testing::sjis;
using testing::TempFolder;

// The report pads by bytes, so the memos must hold code page 932 text as in the real window: a
// full-width letter is two bytes there but three in UTF-8.
Lines sjisLines(const Lines& utf8) {
    Lines lines;
    for (const std::string& line : utf8) {
        lines.push_back(sjis(line));
    }
    return lines;
}

// The window and solver state after solving the given memos (written in UTF-8).
struct Solved {
    // Both memos are filled before the click, since the solve works on what they hold at that
    // moment.
    explicit Solved(const Lines& problem, const Lines& annotations = {}) {
        window.memoLines(Memo::Memo1) = sjisLines(problem);
        window.memoLines(Memo::Memo5) = sjisLines(annotations);
        Button1Click(state, window);
    }
    std::string report() const {
        StringSink sink;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns a string.
        EXPECT_TRUE(writeReport(state, window, sink));
        return sink.text;
    }
    FakeWindow window;
    SolverState state;
};

// Built the plain way, from printf's "%*s" and the rendered solution records.
std::string referenceReport(const Solved& solved) {
    const FakeWindow& window = solved.window;
    const PuzzleGrid& grid = solved.state.grid;
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    const auto aligned = [](const std::string& text, int width) {
        // Room for the text, the padding and the closing zero, whichever of text and width is
        // larger. "%*s" pads on the left and never shortens, so a line wider than the width comes
        // out whole.
        std::vector<char> buffer(text.size() + static_cast<std::size_t>(width) + 1);
        std::snprintf(buffer.data(), buffer.size(), "%*s", width, text.c_str());
        return std::string(buffer.data());
    };
    line("-------- Veltrum --------");
    line("");
    for (const std::string& annotation : window.memoLines(Memo::Memo5)) {
        line(annotation);
    }
    line(sjis("<問題>"));
    line("");
    // The last row, the sum, sets the width in bytes. For TO, GO, OUT it is 3: "GO" becomes "+
    // GO", the rule has 5 dashes and the other lines are padded to 5. With no rows the width is 0.
    const int width = grid.rowCount > 0 ? grid.rows[grid.rowCount - 1].byteLength : 0;
    const Lines& problem = window.memoLines(Memo::Memo1);
    for (std::size_t i = 0; i < problem.size(); ++i) {
        // Written as a sum because size() - 2 would wrap around for a single line. Such a problem
        // gets neither "+ " nor a rule.
        if (i + 2 == problem.size()) {
            line("+ " + aligned(problem[i], width));
            line(std::string(static_cast<std::size_t>(width) + 2, '-'));
        } else {
            line(aligned(problem[i], width + 2));
        }
    }
    line("");
    for (const std::string& status : window.memoLines(Memo::Memo3)) {
        if (!status.empty()) {
            line(status);
        }
    }
    line("");
    for (std::size_t i = 0; i < solved.state.solutions.size(); ++i) {
        const SolutionRecord record = renderSolution(grid, solved.state.solutions, i);
        line(sjis("<解: ") + std::to_string(record.number) + ">");
        line("");
        for (int r = 0; r < grid.rowCount; ++r) {
            // The solution's rule is one dash longer than its rows, unlike the problem's: with 3
            // columns the rows take 5 places and the rule 6. Its width comes from columns, not
            // bytes, so full-width problems get narrower solutions.
            if (r == grid.rowCount - 2) {
                line("+ " + aligned(record.rowText[r], grid.columnCount));
                line(std::string(static_cast<std::size_t>(grid.columnCount) + 3, '-'));
            } else {
                line(aligned(record.rowText[r], grid.columnCount + 2));
            }
        }
    }
    line("");
    line("solved by Veltrum version 0.41");
    line("          " + std::string(makersNotice));
    return out;
}

// Equality of long texts, failing with the first difference instead of a diff of megabytes.
::testing::AssertionResult sameText(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    // With both ends given, mismatch stops at the end of the shorter text, so a report that is
    // merely cut off is reported at the place where it ends.
    const auto [a, e] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(a - actual.begin());
    // Up to 40 bytes before the difference are shown, within a window of 80: a difference at 100
    // shows bytes 60 to 139. The test for 40 keeps the unsigned subtraction from wrapping.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return ::testing::AssertionFailure()
           << "sizes " << actual.size() << " and " << expected.size() << ", first difference at "
           << at << ":\n  actual   ..." << ::testing::PrintToString(actual.substr(from, 80))
           << "\n  expected ..." << ::testing::PrintToString(expected.substr(from, 80));
}

struct ExactCase {
    const char* name;
    Lines problem;
    Lines annotations;
    std::string expected; // UTF-8, LF
};

// The expected reports as they read; the line "  " of the last case holds two blanks.
const ExactCase exactCases[] = {
    {"WorkedExample", {"TO", "GO", "OUT"}, {"#example"}, R"(-------- Veltrum --------

#example
<問題>

   TO
+  GO
-----
  OUT

一意解です。

<解: 1>

   21
+  81
------
  102

solved by Veltrum version 0.41
          (c) 2026 Veltrum developers
)"},
    {"FullWidthProblemIsWiderInBytes", {"ＴＯ", "ＧＯ", "ＯＵＴ"}, {}, R"(-------- Veltrum --------

<問題>

    ＴＯ
+   ＧＯ
--------
  ＯＵＴ

一意解です。

<解: 1>

   21
+  81
------
  102

solved by Veltrum version 0.41
          (c) 2026 Veltrum developers
)"},
    {"NoSolution", {"1", "2", "4"}, {"", "#x"}, R"(-------- Veltrum --------


#x
<問題>

  1
+ 2
---
  4

解はありません。


solved by Veltrum version 0.41
          (c) 2026 Veltrum developers
)"},
    {"OneProblemLineGetsNoRule", {"SEND MORE MONEY"}, {}, R"(-------- Veltrum --------

<問題>

SEND MORE MONEY

一意解です。

<解: 1>

   9567
+  1085
--------
  10652

solved by Veltrum version 0.41
          (c) 2026 Veltrum developers
)"},
    {"EmptyProblemLineWithNoRowIsTwoBlanks", {""}, {}, R"(-------- Veltrum --------

<問題>

  

解はありません。
問題行数が不足。


solved by Veltrum version 0.41
          (c) 2026 Veltrum developers
)"},
};

// gtest finds this by argument-dependent lookup and shows the case's name; otherwise it would dump
// the bytes of the struct.
void PrintTo(const ExactCase& c, std::ostream* out) {
    *out << c.name;
}

class ExactReport : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactReport, HasTheseBytes) {
    const ExactCase& c = GetParam();
    EXPECT_EQ(Solved(c.problem, c.annotations).report(), reportText(c.expected));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(ResultReport, ExactReport, ::testing::ValuesIn(exactCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResultReport, MatchesPlainFormattingOnAssortedProblems) {
    // The first has 32 solutions because 36 ordered pairs of digits from 1 up have a sum of at
    // most 9, and the 4 pairs of equal digits drop out.
    const Lines problems[] = {
        {"A", "B", "C"},                          // 32 solutions
        {"SEND", "MORE", "", "MONEY"},            // empty second-to-last line
        {"  AB", "CD #x", "#note", "EFG"},        // several words, a "#" line as "+ " line
        {"ＡＢＣＤＥＦ", "１２", "ＡＢＣＤＥＧ"}, // full width with plain digits
        {"ABCDEFGHIJKL", "A", "B"},               // addend wider than the sum, no solution
        {"A B", "C D E"},                         // fewer than three words
    };
    for (const Lines& problem : problems) {
        SCOPED_TRACE(problem.front());
        const Solved solved(problem, {"#a"});
        EXPECT_TRUE(sameText(solved.report(), referenceReport(solved)));
    }
}

// Blocks go out as the report is made: never the whole report at once.
TEST(ResultReport, StreamsInBoundedBlocksAndStopsAtTheFirstFailure) {
    class RecordingSink : public ByteSink {
    public:
        // `failAt` counts writes from 1. The count is at least 1 when it is compared, so 0 means
        // that no write fails.
        explicit RecordingSink(int failAt) : m_failAt(failAt) {}
        bool write(std::string_view bytes) override {
            // Recorded before the verdict, so the refused block is counted too.
            blockSizes.push_back(bytes.size());
            text.append(bytes);
            return static_cast<int>(blockSizes.size()) != m_failAt;
        }
        std::vector<std::size_t> blockSizes;
        std::string text;

    private:
        int m_failAt;
    };
    // The middle row adds nothing, so each choice of five different digits with A not 0 is a
    // solution: 9 x 9 x 8 x 7 x 6 = 27,216.
    const Solved solved({"ABCDE", "0", "ABCDE"}); // 27,216 solutions, about 1.4 MB
    ASSERT_EQ(solved.state.solutions.size(), 27216u);

    RecordingSink all(0);
    EXPECT_TRUE(writeReport(solved.state, solved.window, all));
    EXPECT_TRUE(sameText(all.text, referenceReport(solved)));
    EXPECT_GE(all.blockSizes.size(), 4u);
    for (std::size_t size : all.blockSizes) {
        EXPECT_LE(size, 300'000u);
    }

    // The second write fails, and exactly two recorded blocks prove that writeReport tried no
    // third one after it.
    RecordingSink failing(2);
    EXPECT_FALSE(writeReport(solved.state, solved.window, failing));
    EXPECT_EQ(failing.blockSizes.size(), 2u);
}

class SaveResult : public ::testing::Test {
protected:
    Solved solved{{"TO", "GO", "OUT"}, {"#example"}};
    TempFolder folder;

    // The mode and the dialog's answer have to be in place before the click, which runs the dialog
    // and writes the file in one go.
    bool save(WriteMode mode, const std::string& path) {
        solved.window.selectOutputMode(mode);
        solved.window.dialogAnswers = {path};
        return Button10Click(solved.state, solved.window);
    }
};

TEST_F(SaveResult, AppendsOrOverwritesAsTheRadioGroupSays) {
    const std::string file = folder.path("report.txt");
    const std::string one = solved.report();
    const Lines memo1Before = solved.window.memoLines(Memo::Memo1);
    const std::string buttonsBefore = solved.window.buttonStates();

    EXPECT_TRUE(save(WriteMode::Append, file));
    EXPECT_TRUE(save(WriteMode::Append, file));
    EXPECT_EQ(readBytes(file), one + one);
    // The file holds two reports at this point, so finding just one afterwards shows that the old
    // content was dropped and not merely written over from the start.
    EXPECT_TRUE(save(WriteMode::Overwrite, file));
    EXPECT_EQ(readBytes(file), one);

    EXPECT_TRUE(solved.window.messages.empty());
    EXPECT_EQ(solved.window.memoLines(Memo::Memo1), memo1Before);
    EXPECT_EQ(solved.window.buttonStates(), buttonsBefore);
}

TEST_F(SaveResult, CancelledDialogWritesNothing) {
    // No dialog answer is set, which counts as cancelling. The checks below make sure that the
    // dialog did run and that no file was created before the user had chosen one.
    solved.window.selectOutputMode(WriteMode::Overwrite);
    EXPECT_TRUE(Button10Click(solved.state, solved.window));
    EXPECT_EQ(solved.window.dialogsRun, std::vector<FileDialog>{FileDialog::SaveDialog1});
    EXPECT_TRUE(solved.window.messages.empty());
    EXPECT_EQ(folder.entryCount(), 0);
}

TEST_F(SaveResult, WriteAndOpenFailuresAreReported) {
    // Each mode meets both failures, as appending and overwriting may open their file in different
    // ways.
    const struct {
        WriteMode mode;
        std::string path;
        std::string_view message;
    } failures[] = {
        {WriteMode::Append, "/dev/full", text::cannotWriteOutput},
        {WriteMode::Overwrite, "/dev/full", text::cannotWriteOutput},
        {WriteMode::Overwrite, folder.path("missing/report.txt"), text::cannotOpenOutput},
        {WriteMode::Append, folder.path("missing/report.txt"), text::cannotOpenOutput},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path +
                     (failure.mode == WriteMode::Append ? " appended" : " overwritten"));
        solved.window.messages.clear();
        EXPECT_FALSE(save(failure.mode, failure.path));
        EXPECT_EQ(solved.window.messages, Lines{std::string(failure.message)});
    }
    // Looked at after the saves: an overwrite that renamed a new file onto the path would leave a
    // regular file here instead of the character device.
    struct stat status {};
    ASSERT_EQ(::stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device must never be replaced";
}

} // namespace
} // namespace veltrum
