#include "files/problemfile.h"
#include "files/utf8problemfile.h"

#include "commands/problemfilecommands.h"
#include "commands/solutionview.h"
#include "commands/solvecommand.h"

#include "tempfolder.h"
#include "tests/support/fakewindow.h"
#include "tests/support/sjis.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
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

const std::string line126(126, 'x');
const std::string line127(127, 'x');

struct ParseCase {
    const char* name;
    std::string bytes;
    Lines problem;
    Lines annotations;
    ProblemFileError error = ProblemFileError::None;
    std::size_t errorLine = 0;
    std::vector<std::size_t> undecodable = {};
};

const std::string tooLarge(maxProblemFileBytes + 1, '\n');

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
     ProblemFileError::LineTooLong,
     3},
    {"Line127AtEndWithoutLineEndTooLong", line127, {}, {}, ProblemFileError::LineTooLong, 1},
    {"LongLineAfterByte26NotRead", "A\x1a" + line127, {"A"}, {}},
    {"OverTheSizeLimitKeepsNothing",
     "A\n" + tooLarge,
     {},
     {},
     ProblemFileError::TooLarge,
     maxProblemFileBytes},
    {"SizeLimitCountsUpToByte26", "A\n\x1a" + tooLarge, {"A"}, {}},
    // A lead byte without its trail byte, a byte that is no character, an unassigned pair.
    {"UndecodableLinesAreNamed",
     "A\n#\x82\nB\xA0\n\x82\xA0\x82\xA0\nC\xFD\xFD\n\x82\x20",
     {"A", "B\xA0", "\x82\xA0\x82\xA0", "C\xFD\xFD", "\x82 "},
     {"#\x82"},
     ProblemFileError::None,
     0,
     {2, 3, 5, 6}},
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// The same content whether the bytes come whole, one by one, or from a file.
TEST_P(ParseTest, GivesLinesOfEachKind) {
    const ParseCase& c = GetParam();

    const ProblemFileContent whole = parseProblemFile(c.bytes);
    EXPECT_EQ(whole.problemLines.strings(), c.problem);
    EXPECT_EQ(whole.annotationLines.strings(), c.annotations);
    EXPECT_EQ(whole.error, c.error);
    EXPECT_EQ(whole.errorLine, c.errorLine);
    EXPECT_EQ(whole.undecodableLines, c.undecodable);

    ProblemFileParser parser;
    for (char byte : c.bytes) {
        parser.feed(std::string_view(&byte, 1));
    }
    const ProblemFileContent piecewise = parser.finish();
    EXPECT_EQ(piecewise.problemLines.strings(), c.problem);
    EXPECT_EQ(piecewise.annotationLines.strings(), c.annotations);
    EXPECT_EQ(piecewise.error, c.error);
    EXPECT_EQ(piecewise.errorLine, c.errorLine);
    EXPECT_EQ(piecewise.undecodableLines, c.undecodable);

    std::string bytes = c.bytes;
    std::FILE* file = ::fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    const ProblemFileContent read = readProblemFile(file);
    std::fclose(file);
    EXPECT_EQ(read.problemLines.strings(), c.problem);
    EXPECT_EQ(read.annotationLines.strings(), c.annotations);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.errorLine, c.errorLine);
    EXPECT_EQ(read.undecodableLines, c.undecodable);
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
    EXPECT_EQ(read.problemLines.strings(), expected);
}

// A UTF-8 file gives the same lines and the same fault, at the same line, however its bytes
// are split into blocks: a sequence or a byte-order mark may be cut anywhere.
TEST(ProblemFile, Utf8GivesTheSameWhereverTheBlocksEnd) {
    const std::string inputs[] = {
        "\xEF\xBB\xBF#\xE6\xB3\xA8\n\xEF\xBD\xB1\xE3\x81\x82 A\r\nB\n", // BOM, kana, CR LF
        "A\n\xE3\x81\x82\nB\xE3\x81",                                   // cut off at the end
        "A\nB\n\xED\xA0\x80\n",                                         // a surrogate
        "A\n\xF0\x9F\x98\x80"
        "B\n",                      // no code page 932 form
        "A\n\x1A\x80\x80",          // nothing after byte 26 is read
        "\xEF\xBB",                 // half a byte-order mark
        "A\n" + line127 + "\x80\n", // the long line comes first
    };
    const auto describe = [](const Utf8ProblemFile& file) {
        std::string text = std::to_string(static_cast<int>(file.content.error)) + " " +
                           std::to_string(file.content.errorLine) + " |";
        for (const PackedLines* lines :
             {&file.content.problemLines, &file.content.annotationLines}) {
            for (const std::string_view line : *lines) {
                text += line;
                text += "|";
            }
            text += "|";
        }
        if (file.fault) {
            text += std::to_string(static_cast<int>(file.fault->kind)) + " " +
                    std::to_string(file.fault->line) + " " + hexBytes(file.fault->bytes);
        }
        return text;
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(hexBytes(input));
        const std::string whole = describe(parseUtf8ProblemFile(input));
        for (std::size_t cut = 0; cut <= input.size(); ++cut) {
            Utf8ProblemFileParser parser;
            parser.feed(std::string_view(input).substr(0, cut));
            parser.feed(std::string_view(input).substr(cut));
            EXPECT_EQ(describe(parser.finish()), whole) << "cut at " << cut;
        }
        Utf8ProblemFileParser bytewise;
        for (const char byte : input) {
            bytewise.feed(std::string_view(&byte, 1));
        }
        EXPECT_EQ(describe(bytewise.finish()), whole) << "byte by byte";
    }
    const Utf8ProblemFile first = parseUtf8ProblemFile(inputs[0]);
    EXPECT_EQ(first.content.annotationLines.strings(), Lines{"#\x92\x8d"});
    EXPECT_EQ(first.content.problemLines.strings(), (Lines{"\xB1\x82\xA0 A", "B"}));
    EXPECT_FALSE(first.fault);
}

// Saving refuses exactly what would not load back: whenever the save goes ahead, loading the
// file gives every line back (a marker line aside, which the format reads as a marker), and
// whenever it refuses, the file it would have written would have lost or changed a line.
TEST(ProblemFile, SaveRefusesExactlyWhatWouldNotLoadBack) {
    const std::string pieces[] = {"A",
                                  "#",
                                  " ",
                                  "\x82\xA0",
                                  "\r",
                                  "\n",
                                  "\x1A",
                                  "<!--comment",
                                  "comment-->",
                                  std::string(40, 'x'),
                                  std::string(60, 'y')};
    const auto isMarker = [](const std::string& line) {
        return line == commentOpen || line == commentClose;
    };
    std::mt19937 random(12);
    const auto randomLines = [&] {
        Lines lines(random() % 4);
        for (std::string& line : lines) {
            for (auto n = random() % 5; n > 0; --n) {
                line += pieces[random() % std::size(pieces)];
            }
        }
        return lines;
    };
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        const Lines annotations = randomLines();
        const Lines problem = randomLines();
        const ProblemFileContent loaded = parseProblemFile(problemFileText(annotations, problem));
        std::multiset<std::string> saved;
        for (const Lines* lines : {&annotations, &problem}) {
            for (const std::string& line : *lines) {
                if (!isMarker(line)) {
                    saved.insert(line);
                }
            }
        }
        std::multiset<std::string> back(loaded.annotationLines.begin(),
                                        loaded.annotationLines.end());
        back.insert(loaded.problemLines.begin(), loaded.problemLines.end());
        const bool loadsBack = loaded.error == ProblemFileError::None && back == saved;
        const bool accepted = !findUnsavableLine(annotations, problem);
        ASSERT_EQ(accepted, loadsBack) << hexBytes(problemFileText(annotations, problem));
        refused += accepted ? 0 : 1;
    }
    EXPECT_GT(refused, 1000); // the pieces make both outcomes common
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
    SolverState state;
    TempFolder folder;
};

TEST_F(ProblemFileCommand, LoadThenSaveGathersAnnotationsInOneBlock) {
    const std::string file = folder.path("problem.txt");
    writeBytes(file, "#one\nTO\n\n<!--comment\nnote\ncomment-->\nGO\n#two\nOUT");
    window.memoLines(Memo::Memo2) = {"old"};
    window.memoLines(Memo::Memo3) = {"old"};
    window.buttons.fill(true);

    window.dialogAnswers = {file};
    EXPECT_TRUE(Button8Click(state, window));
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

// A file with bytes that do not decode loads, and the user is told which lines are not shown
// as they are.
TEST_F(ProblemFileCommand, LoadNamesTheLinesThatDoNotDecode) {
    const std::string file = folder.path("problem.txt");
    writeBytes(file, "#\x85\n\xFD\x40\nTO\nGO\nOUT\x82\n");
    window.dialogAnswers = {file};
    EXPECT_TRUE(Button8Click(state, window));
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"\xFD\x40", "TO", "GO", "OUT\x82"}));
    EXPECT_EQ(window.messages,
              Lines{sjis(
                  "入力ファイルにコードページ 932 として読めないバイトがあります (1, 2, 5 行目)")});
    EXPECT_EQ(window.focused, Memo::Memo1);
}

TEST_F(ProblemFileCommand, CancelledDialogsChangeNothing) {
    window.memoLines(Memo::Memo1) = {"TO"};
    EXPECT_TRUE(Button8Click(state, window));
    EXPECT_TRUE(Button9Click(window));
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"TO"}));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.buttonLog.empty());
}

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
        FakeWindow window;
        SolverState state;
        window.memoLines(Memo::Memo1) = {"A A B"};
        Button1Click(state, window);
        window.memoLines(Memo::Memo5) = {"note"};
        const auto memosBefore = window.memos;
        const std::string buttonsBefore = window.buttonStates();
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
    for (auto* click : {Button4Click, Button5Click, Button6Click, Button7Click}) {
        click(state, window);
        EXPECT_TRUE(window.memoLines(Memo::Memo2).empty());
        EXPECT_TRUE(window.memoLines(Memo::Memo4).empty());
    }
    EXPECT_EQ(window.memoLines(Memo::Memo1), (Lines{"SEND", "MORE", "MONEY"}));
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
