/*
 * Feeds puzzle lines to readPuzzle and checks the grid it fills, the message it sets and the
 * ConversionError it throws. Layouts that must be accepted go through readUtf8, which turns them
 * into code page 932 first; the tests of limits and odd bytes pass raw bytes instead. Two
 * parameterised tables hold the bulk of the cases, one comparing grids and one comparing messages
 * with the number of rows kept. An empty message means that the puzzle was accepted.
 */
#include "solver/puzzlereader.h"

#include "tests/support/sjis.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrum {
namespace {

using testing::sjis;

// The outcome of one read. The message has to be checked first, since the grid of a refused puzzle
// holds just the rows read up to the refusal.
struct Read {
    PuzzleGrid grid;
    std::string message;
};

// Lines are given in UTF-8 and read as code page 932.
Read readUtf8(const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const auto& line : utf8Lines) {
        lines.push_back(sjis(line));
    }
    Read read;
    read.grid.clearGrid();
    readPuzzle(lines, read.grid, read.message);
    return read;
}

// A row stores its last character in cells[1] and its leading one in cells[charCount], so the loop
// counts down to give reading order. SEND has -1 in cells[4] and -4 in cells[1]. A row without
// characters gives an empty vector.
std::vector<int> cellsOf(const GridRow& row) {
    std::vector<int> cells; // leading character first
    for (int c = row.charCount; c >= 1; --c) {
        cells.push_back(row.cells[c]);
    }
    return cells;
}

TEST(PuzzleReader, SendMoreMoneyNumbersLettersInOrderOfFirstAppearance) {
    const Read read = readUtf8({"SEND MORE MONEY"});
    ASSERT_EQ(read.message, "");
    EXPECT_EQ(read.grid.rowCount, 3);
    EXPECT_EQ(read.grid.columnCount, 5);
    EXPECT_EQ(read.grid.letterCount, 8);
    // Letters are stored as negative numbers: S, E, N, D are -1 to -4, then M, O, R take -5 to -7.
    // The E of MORE is -2 again, and Y, the last new letter, becomes -8.
    EXPECT_EQ(cellsOf(read.grid.rows[0]), (std::vector<int>{-1, -2, -3, -4}));
    EXPECT_EQ(cellsOf(read.grid.rows[1]), (std::vector<int>{-5, -6, -7, -2}));
    EXPECT_EQ(cellsOf(read.grid.rows[2]), (std::vector<int>{-5, -6, -3, -2, -8}));
    // SEND and MORE have four characters in a grid of five columns. The place to the left of a
    // shorter word holds 0, the same value as a fixed digit 0, so it adds nothing to its column.
    EXPECT_EQ(read.grid.rows[0].cells[5], 0);
    EXPECT_EQ(read.grid.rows[1].cells[5], 0);
    EXPECT_EQ(read.grid.rows[0].wordText, "SEND");
}

// One accepted puzzle and the grid it must give. Cells are compared for the first row alone; the
// other rows show through the three counts.
struct GridCase {
    const char* name;
    std::vector<std::string> lines;
    int rowCount;
    int columnCount;
    int letterCount;
    std::vector<int> firstRowCells; // leading character first
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// instead of a dump of the object's bytes.
void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.name;
}

class ReaderGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(ReaderGrid, ReadsAsExpected) {
    const GridCase& c = GetParam();
    const Read read = readUtf8(c.lines);
    ASSERT_EQ(read.message, "");
    EXPECT_EQ(read.grid.rowCount, c.rowCount);
    EXPECT_EQ(read.grid.columnCount, c.columnCount);
    EXPECT_EQ(read.grid.letterCount, c.letterCount);
    EXPECT_EQ(cellsOf(read.grid.rows[0]), c.firstRowCells);
}

// An empty line is skipped, but a line of blanks becomes a row without characters. A # starts a
// comment just as the first byte of a line; after a blank it is a letter like another, so " #"
// with "A B" has three letters. Signs are words too: SEND + MORE = MONEY gives 5 rows and 8 + 2 =
// 10 letters. In the symbol case both forms of a sign share one number, hence {-1, -1}. Test names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Normalisation, ReaderGrid,
    ::testing::Values(
        GridCase{"HalfAndFullWidthAreOneLetter", {"A Ａ AA"}, 3, 2, 1, {-1}},
        GridCase{"CaseMatters", {"A a Aa"}, 3, 2, 2, {-1}},
        GridCase{"FullWidthDigitIsPlainDigit", {"Ａb１ 1 ２"}, 3, 3, 2, {-1, -2, 1}},
        GridCase{"SymbolPairsAreOneLetterEach", {"\"” '’ `‘ \\￥ -－"}, 5, 2, 5, {-1, -1}},
        GridCase{"PlusAndEqualsAreWords", {"SEND + MORE = MONEY"}, 5, 5, 10, {-1, -2, -3, -4}},
        GridCase{"WordsSpreadOverLines", {"SEND", "MORE", "MONEY"}, 3, 5, 8, {-1, -2, -3, -4}},
        GridCase{"FullWidthSpaceAndBlankRunsSeparate", {"Ａ　Ｂ  C"}, 3, 1, 3, {-1}},
        GridCase{"KanaKanjiAndCircledDigitsAreLetters", {"あ 漢 ①"}, 3, 1, 3, {-1}},
        GridCase{"LeadingFixedDigit", {"1ＡＢ 2 3"}, 3, 3, 2, {1, -1, -2}},
        GridCase{"DigitsOnly", {"12 3 15"}, 3, 2, 0, {1, 2}},
        GridCase{"TenLettersAccepted", {"ABCDE FGHIJ AJ"}, 3, 5, 10, {-1, -2, -3, -4, -5}},
        GridCase{"EmptyAndCommentLinesSkipped", {"", "#x y z", "A", "", "B C"}, 3, 1, 3, {-1}},
        GridCase{"BlankLineIsAnEmptyRow", {"   ", "A B"}, 3, 1, 2, {}},
        GridCase{"BlankThenHashIsAProblemLine", {" #", "A B"}, 3, 1, 3, {-1}},
        GridCase{"ControlCharactersTrimmed", {"\tA\x01", "B C\r"}, 3, 1, 3, {-1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleReader, KeepsWordTextAsTypedAndCountsBytesAndCharacters) {
    const Read read = readUtf8({"send Ａb１ ＭＯＲＥ"});
    ASSERT_EQ(read.message, "");
    EXPECT_EQ(read.grid.rows[0].wordText, "send");
    EXPECT_EQ(read.grid.rows[0].byteLength, 4);
    // Full-width characters take two bytes in code page 932 and plain ones take one: Ａb１ is 2 + 1
    // + 2 = 5 bytes but 3 characters, ＭＯＲＥ is 8 bytes and 4 characters.
    EXPECT_EQ(read.grid.rows[1].byteLength, 5);
    EXPECT_EQ(read.grid.rows[1].charCount, 3);
    EXPECT_EQ(read.grid.rows[2].byteLength, 8);
    EXPECT_EQ(read.grid.rows[2].charCount, 4);
}

TEST(PuzzleReader, TrailingLeadByteIsALetterOfItsOwn) {
    PuzzleGrid grid;
    std::string message;
    // 0x82 opens a two-byte character, but the blank after it cannot be its second byte. The blank
    // therefore still separates the words, and the lone byte counts as a letter: A is 1, 0x82 is 2
    // in both words, B is 3.
    const std::vector<std::string> lines{"A\x82 \x82 B"};
    readPuzzle(lines, grid, message);
    ASSERT_EQ(message, "");
    EXPECT_EQ(grid.letterCount, 3); // A, the lone 0x82, B
    EXPECT_EQ(grid.rows[0].charCount, 2);
    EXPECT_EQ(grid.rows[1].cells[1], -2);
}

// One puzzle at or just past a limit, given as raw bytes. rowsKept is the number of rows counted
// when the reader finished or gave up.
struct VerdictCase {
    const char* name;
    std::vector<std::string> lines;
    std::string_view message;
    int rowsKept;
};

void PrintTo(const VerdictCase& c, std::ostream* out) {
    *out << c.name;
}

class ReaderVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(ReaderVerdict, RefusesWithOneMessage) {
    const VerdictCase& c = GetParam();
    std::vector<std::string> lines;
    for (const auto& line : c.lines) {
        lines.push_back(line);
    }
    PuzzleGrid grid;
    // The message starts with old text to prove that readPuzzle overwrites it, with an empty
    // string when the puzzle is accepted.
    std::string message = "stale";
    readPuzzle(lines, grid, message);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(grid.rowCount, c.rowsKept);
}

std::vector<std::string> repeated(const std::string& line, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

// Gives `count` words "1", split over two lines. Ones stand at even offsets and blanks at odd
// ones, so the cut at 14 falls right before a word: 15 words make 29 bytes, 7 words and a blank in
// the first line and 8 words in the second. The count must be at least 8, or substr(14) throws.
std::vector<std::string> wordsOnOneLine(int count) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += i == 0 ? "1" : " 1";
    }
    return {line.substr(0, 14), line.substr(14)};
}

// Most limits come as a pair, the last value accepted and the first refused: 14 and 15 lines, 31
// and 32 bytes, 14 and 15 words. Lines are counted before comments are dropped, so 15 comments are
// refused with no row read. Bytes are counted after trimming: 2 + 31 + 2 passes. A full-width
// space inside a line counts two, so 1 + 2 + 28 = 31 passes and 1 + 2 + 29 = 32 does not. In the
// letter case ABCDE and FGHIJ are kept and the K of the third word is one too many.
INSTANTIATE_TEST_SUITE_P(
    Limits, ReaderVerdict,
    ::testing::Values(
        VerdictCase{"EmptyMemo", {}, text::tooFewWords, 0},
        VerdictCase{"OnlyComments", {"#a", ""}, text::tooFewWords, 0},
        VerdictCase{"TwoWords", {"A B"}, text::tooFewWords, 2},
        VerdictCase{"ElevenLettersEvenInTheSum", {"ABCDE FGHIJ", "AK"}, text::tooManyLetters, 2},
        VerdictCase{"FourteenLinesRead", repeated("1", 14), "", 14},
        VerdictCase{"FifteenLinesRefusedBeforeReading", repeated("1", 15), text::tooManyLines, 0},
        VerdictCase{"FifteenLinesOfCommentsRefusedToo", repeated("#", 15), text::tooManyLines, 0},
        VerdictCase{"ThirtyOneBytesRead", {std::string(31, '1'), "1 1"}, "", 3},
        VerdictCase{
            "ThirtyOneBytesAfterTrimming", {"  " + std::string(31, '1') + "  ", "1 1"}, "", 3},
        VerdictCase{"ThirtyTwoBytesRefused", {"1 1", std::string(32, '1')}, text::lineTooLong, 2},
        VerdictCase{
            "FullWidthSpaceCountsTwoBytes", {"1\x81\x40" + std::string(28, '1'), "1 1"}, "", 4},
        VerdictCase{"FullWidthSpacePushesPastTheLimit",
                    {"1\x81\x40" + std::string(29, '1'), "1 1"},
                    text::lineTooLong,
                    0},
        VerdictCase{"FourteenWordsRead", wordsOnOneLine(14), "", 14},
        VerdictCase{"FifteenthWordRefused", wordsOnOneLine(15), text::tooManyWords, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// The bad byte stands between E and F, because a control byte at the end of a line would be
// trimmed away. The refusal comes as an exception, so the message stays empty, and what() carries
// the byte unchanged.
TEST(PuzzleReader, SingleByteNonDigitRaisesConversionErrorNamingTheByte) {
    const std::string bytes[] = {"\t", "~", "\x7f", "\x80", "\xa0", "\xb1", "\xfd"};
    for (const std::string& bad : bytes) {
        PuzzleGrid grid;
        std::string message;
        const std::vector<std::string> lines{"AB CD", "E" + bad + "F"};
        try {
            readPuzzle(lines, grid, message);
            ADD_FAILURE() << "no error for byte " << int(static_cast<unsigned char>(bad[0]));
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + bad + std::string(text::notAnIntegerTail));
            EXPECT_EQ(message, "");
            EXPECT_EQ(grid.rowCount, 2) << "the rows before stay, the broken one is not counted";
        }
    }
}

// What a person reads: a control byte always by its hex value, a byte that code page 932 leaves
// unassigned by its hex value unless the reader takes the raw bytes; a character as it is.
TEST(PuzzleReader, ConversionErrorShowsAByteThatIsNoCharacterByItsHexValue) {
    const struct {
        char byte;
        std::string converted; // for a reader that converts to Unicode
        std::string raw;       // for a reader that takes code page 932 as it is
    } cases[] = {
        {'\x00', "\\x00", "\\x00"}, {'\x1B', "\\x1B", "\\x1B"}, {'\x7F', "\\x7F", "\\x7F"},
        {'\x80', "\\x80", "\x80"},  {'\xA0', "\\xA0", "\xA0"},  {'\xFD', "\\xFD", "\xFD"},
        {'\xFF', "\\xFF", "\xFF"},  {'\xB1', "\xB1", "\xB1"},   {'~', "~", "~"},
    };
    const std::string tail(text::notAnIntegerTail);
    for (const auto& c : cases) {
        // The cast to unsigned char comes first, so that 0xFF is traced as 255 and not as -1 where
        // char is signed.
        SCOPED_TRACE(int(static_cast<unsigned char>(c.byte)));
        PuzzleGrid grid;
        std::string message;
        // The byte is appended as a char, which keeps the zero byte in the line; inside a C string
        // literal it would end the text.
        const std::vector<std::string> lines{"AB CD", std::string("E") + c.byte + "F"};
        try {
            readPuzzle(lines, grid, message);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            // Without an argument the message is meant for a reader that converts to Unicode;
            // false asks for the raw form. The two differ for 0x80, 0xA0, 0xFD and 0xFF, and agree
            // for control bytes, '~' and the assigned byte 0xB1.
            EXPECT_EQ(error.readableMessage(), "'" + c.converted + tail);
            EXPECT_EQ(error.readableMessage(false), "'" + c.raw + tail);
        }
    }
}

} // namespace
} // namespace veltrum
