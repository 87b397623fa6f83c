/*
 * Checks that problem files load into the right problem and annotation lines, with the right error
 * and line number, and that saving and loading agree. A table of byte strings goes through three
 * ways of reading, whole, byte by byte and from a stream, which must give the same content. The
 * UTF-8 reader is compared with itself over all places where a block can end. For saving, random
 * lines are written with problemFileText(), read back with parseProblemFile(), and the outcome is
 * held against the verdict of findUnsavableLine().
 */
#include "files/problemfile.h"
#include "files/utf8problemfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace veltrum {
namespace {

using Lines = std::vector<std::string>;

// The longest line that loads and the shortest that does not. Both must be defined above
// parseCases, which copies them while the file's globals are initialized in order of definition.
const std::string line126(126, 'x');
const std::string line127(127, 'x');

// One input and all that parsing it must give. The last three members have defaults, so a row for
// a file without faults ends after its annotations.
struct ParseCase {
    const char* name;
    std::string bytes;
    Lines problem;
    Lines annotations;
    ProblemFileError error = ProblemFileError::None;
    // Counts lines from 1 for LineTooLong and is 0 without an error; for TooLarge it holds the
    // size limit in bytes instead.
    std::size_t errorLine = 0;
    std::vector<std::size_t> undecodable = {};
};

// One byte over the limit, and nothing but line ends, so no line is too long and the size is the
// only thing that can be refused.
const std::string tooLarge(maxProblemFileBytes + 1, '\n');

// Some literals are split after a hex escape because the next letter is a hex digit too: "\x1a"
// followed directly by C would be read as one longer escape. In CommentBlockTakesEverything the
// second opening marker vanishes without nesting, so the single closing marker ends the block and
// C is a problem line again.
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

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case rather
// than a dump of the object.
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
    // The view points at the loop variable, so the parser has to take the byte in before feed()
    // returns. Feeding single bytes puts a block end inside each line end, marker and two-byte
    // character.
    for (char byte : c.bytes) {
        parser.feed(std::string_view(&byte, 1));
    }
    const ProblemFileContent piecewise = parser.finish();
    EXPECT_EQ(piecewise.problemLines.strings(), c.problem);
    EXPECT_EQ(piecewise.annotationLines.strings(), c.annotations);
    EXPECT_EQ(piecewise.error, c.error);
    EXPECT_EQ(piecewise.errorLine, c.errorLine);
    EXPECT_EQ(piecewise.undecodableLines, c.undecodable);

    // fmemopen() wants a buffer it may write to, and the case is const, hence the copy. For
    // EmptyFile the size passed is 0.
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

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(ProblemFile, ParseTest, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProblemFile, LongFileStreamsAcrossReadBlocks) {
    std::string bytes;
    Lines expected;
    // Gives 208890 bytes in lines of 7 to 11 bytes, line end included, so the ends of read blocks
    // can fall within a line. A piece lost or doubled there changes one of the numbered lines.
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
    // Flattens a result into one string, so a single comparison covers it all. Each line ends with
    // a bar and each list with one more, which keeps the lists apart: problem lines A and B give
    // "A|B|||", but A with annotation B gives "A||B||".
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
        // Runs up to and including the size, so an empty first block and an empty last block are
        // tried as well.
        for (std::size_t cut = 0; cut <= input.size(); ++cut) {
            Utf8ProblemFileParser parser;
            parser.feed(std::string_view(input).substr(0, cut));
            parser.feed(std::string_view(input).substr(cut));
            EXPECT_EQ(describe(parser.finish()), whole) << "cut at " << cut;
        }
        // One cut splits a sequence into two parts at most; here a three-byte character arrives in
        // three separate blocks.
        Utf8ProblemFileParser bytewise;
        for (const char byte : input) {
            bytewise.feed(std::string_view(&byte, 1));
        }
        EXPECT_EQ(describe(bytewise.finish()), whole) << "byte by byte";
    }
    const Utf8ProblemFile first = parseUtf8ProblemFile(inputs[0]);
    // Pins down the actual bytes, since the comparisons above would also hold for a result that is
    // wrong in the same way each time. The byte-order mark is gone, and the three-byte character
    // after the # has become the pair 92 8D.
    EXPECT_EQ(first.content.annotationLines.strings(), Lines{"#\x92\x8d"});
    EXPECT_EQ(first.content.problemLines.strings(), (Lines{"\xB1\x82\xA0 A", "B"}));
    EXPECT_FALSE(first.fault);
}

// Saving refuses exactly what would not load back: whenever the save goes ahead, loading the
// file gives every line back (a marker line aside, which the format reads as a marker), and
// whenever it refuses, the file it would have written would have lost or changed a line.
TEST(ProblemFile, SaveRefusesExactlyWhatWouldNotLoadBack) {
    // Pieces that can upset a reload: a carriage return is dropped, a line feed splits the line,
    // byte 26 ends the file, and the markers open or close a block. The two long runs reach the
    // length limit only in combination: 60 + 60 = 120 still loads, 40 + 40 + 60 = 140 does not.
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
    // A fixed seed, and plain remainders instead of a library distribution, make a failing round
    // come back on the next run.
    std::mt19937 random(12);
    // Gives 0 to 3 lines of 0 to 4 pieces each, so empty lists and empty lines occur too.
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
        // Both kinds go into one multiset because a line may change its kind and still count as
        // kept: a problem line "#" comes back as an annotation. Repeated lines are counted; order
        // is not compared.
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
        // The error is checked as well as the lines, so a load that reports a fault counts as a
        // failure whatever it returned.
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
    // The annotation that is itself a closing marker is written like any other. On loading, it
    // closes the block, and the real marker after it is dropped as a lone one.
    EXPECT_EQ(problemFileText(Lines{"#a", "", "comment-->"}, Lines{"TO"}),
              "<!--comment\r\n#a\r\n\r\ncomment-->\r\ncomment-->\r\nTO\r\n");
}

} // namespace
} // namespace veltrum
