#include "files/problemfile.h"

#include "commands/problemfilecommands.h"

#include "solver/messages.h"
#include "tempfolder.h"
#include "tests/support/fakewindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace veltrum {
namespace {

using Lines = std::vector<std::string>;
using testing::FakeWindow;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

const std::string line126(126, 'x');
const std::string line127(127, 'x');

struct ParseCase {
    const char* name;
    std::string bytes;
    Lines problem;
    Lines annotations;
    ProblemFileError error = ProblemFileError::None;
};

const ParseCase parseCases[] = {
    {"EmptyFile", "", {}, {}},
    {"CrLfAndLfAlike", "A\r\nB\nC\r\n", {"A", "B", "C"}, {}},
    {"LastLineWithoutLineEnd", "A\nB", {"A", "B"}, {}},
    {"LineEndAtEndGivesNoExtraLine", "A\n\n", {"A"}, {""}},
    {"CarriageReturnInsideLineDropped", "A\rB\r\r\n", {"AB"}, {}},
    {"Byte26EndsTheFile",
     "A\nB\x1a"
     "C\nD\n",
     {"A", "B"},
     {}},
    {"EmptyAndHashLinesAreAnnotations", "#x\nA\n\n #y\n", {"A", " #y"}, {"#x", ""}},
    {"CommentBlockTakesEverything",
     "<!--comment\nA\n\n#b\n<!--comment\ncomment-->\nC\n",
     {"C"},
     {"A", "", "#b"}},
    {"MarkerWithBlankIsNoMarker", "<!--comment \nA\n", {"<!--comment ", "A"}, {}},
    {"LoneCloseMarkerDropped", "comment-->\nA\n", {"A"}, {}},
    {"UnclosedBlockRunsToTheEnd", "A\n<!--comment\nB\nC", {"A"}, {"B", "C"}},
    {"Line126Loads", line126 + "\r\n" + line126, {line126, line126}, {}},
    {"Line127TooLongKeepsEarlierLines",
     "#a\nB\n" + line127 + "\nC\n",
     {"B"},
     {"#a"},
     ProblemFileError::LineTooLong},
    {"Line127AtEndWithoutLineEndTooLong", line127, {}, {}, ProblemFileError::LineTooLong},
    {"LongLineAfterByte26NotRead", "A\x1a" + line127, {"A"}, {}},
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// The same content whether the bytes come whole, one by one, or from a file.
TEST_P(ParseTest, GivesLinesOfEachKind) {
    const ParseCase& c = GetParam();

    const ProblemFileContent whole = parseProblemFile(c.bytes);
    EXPECT_EQ(whole.problemLines, c.problem);
    EXPECT_EQ(whole.annotationLines, c.annotations);
    EXPECT_EQ(whole.error, c.error);

    ProblemFileParser parser;
    for (char byte : c.bytes) {
        parser.feed(std::string_view(&byte, 1));
    }
    const ProblemFileContent piecewise = parser.finish();
    EXPECT_EQ(piecewise.problemLines, c.problem);
    EXPECT_EQ(piecewise.annotationLines, c.annotations);
    EXPECT_EQ(piecewise.error, c.error);

    std::string bytes = c.bytes;
    std::FILE* file = ::fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    const ProblemFileContent read = readProblemFile(file);
    std::fclose(file);
    EXPECT_EQ(read.problemLines, c.problem);
    EXPECT_EQ(read.annotationLines, c.annotations);
    EXPECT_EQ(read.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(ProblemFile, ParseTest, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProblemFile, LongFileStreamsAcrossReadBlocks) {
    std::string bytes;
    Lines expected;
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("LINE" + std::to_string(i));
        bytes += expected.back() + "\r\n";
    }
    std::FILE* file = ::fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    const ProblemFileContent read = readProblemFile(file);
    std::fclose(file);
    EXPECT_EQ(read.problemLines, expected);
}

TEST(ProblemFile, TextHasOneCommentBlockOnlyWithAnnotations) {
    EXPECT_EQ(problemFileText({}, {}), "");
    EXPECT_EQ(problemFileText(Lines{}, Lines{"TO", "", "GO"}), "TO\r\n\r\nGO\r\n");
    EXPECT_EQ(problemFileText(Lines{"#a", "", "comment-->"}, Lines{"TO"}),
              "<!--comment\r\n#a\r\n\r\ncomment-->\r\ncomment-->\r\nTO\r\n");
}

// Load and save through the window: what a user sees.
class ProblemFileCommand : public ::testing::Test {
protected:
    FakeWindow window;
    TempFolder folder;
};

TEST_F(ProblemFileCommand, LoadThenSaveGathersAnnotationsInOneBlock) {
    const std::string file = folder.path("problem.txt");
    writeBytes(file, "#one\nTO\n\n<!--comment\nnote\ncomment-->\nGO\n#two\nOUT");
    window.memoLines(Memo::Memo2) = {"old"};
    window.memoLines(Memo::Memo3) = {"old"};
    window.buttons.fill(true);

    window.dialogAnswers = {file};
    EXPECT_TRUE(Button8Click(window));
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"TO", "GO", "OUT"}));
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
    EXPECT_EQ(readBytes(saved),
              "<!--comment\r\n#one\r\n\r\nnote\r\n#two\r\ncomment-->\r\nTO\r\nGO\r\nOUT\r\n");
    EXPECT_EQ(window.dialogsRun,
              (std::vector<FileDialog>{FileDialog::OpenDialog1, FileDialog::SaveDialog1}));
}

TEST_F(ProblemFileCommand, CancelledDialogsChangeNothing) {
    window.memoLines(Memo::Memo1) = {"TO"};
    EXPECT_TRUE(Button8Click(window));
    EXPECT_TRUE(Button9Click(window));
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"TO"}));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.buttonLog.empty());
}

struct LoadFailure {
    const char* name;
    std::string content; // written to the file; "" with a missing file or a folder
    enum { File, Missing, Folder } kind;
    std::string_view message;
    Lines problemKept;
};

TEST_F(ProblemFileCommand, LoadFailuresKeepWhatWasReadAndSkipTheEnding) {
    const LoadFailure failures[] = {
        {"missing", "", LoadFailure::Missing, text::cannotOpenInput, {"untouched"}},
        {"folder", "", LoadFailure::Folder, text::cannotReadInput, {}},
        {"long line",
         "TO\nGO\n" + line127 + "\nOUT\n",
         LoadFailure::File,
         text::inputLineTooLong,
         {"TO", "GO"}},
    };
    for (const LoadFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        FakeWindow window;
        window.memoLines(Memo::Memo1) = {"untouched"};
        std::string path = folder.path(failure.name);
        if (failure.kind == LoadFailure::File) {
            writeBytes(path, failure.content);
        } else if (failure.kind == LoadFailure::Folder) {
            path = folder.path("");
        }
        window.dialogAnswers = {path};
        EXPECT_FALSE(Button8Click(window));
        EXPECT_EQ(window.messages, Lines{std::string(failure.message)});
        EXPECT_EQ(window.memoLines(Memo::Memo1), failure.problemKept);
        EXPECT_TRUE(window.scrolledToTop.empty());
        EXPECT_FALSE(window.focused.has_value());
        EXPECT_TRUE(window.buttonLog.empty());
    }
}

TEST_F(ProblemFileCommand, SaveFailuresAreReported) {
    const struct {
        std::string path;
        std::string_view message;
    } failures[] = {
        {"/dev/full", text::cannotWriteOutput},
        {folder.path("missing/problem.txt"), text::cannotOpenOutput},
    };
    window.memoLines(Memo::Memo1) = {"TO", "GO", "OUT"};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path);
        window.messages.clear();
        window.dialogAnswers = {failure.path};
        EXPECT_FALSE(Button9Click(window));
        EXPECT_EQ(window.messages, Lines{std::string(failure.message)});
    }
}

} // namespace
} // namespace veltrum
