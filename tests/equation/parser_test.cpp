/*
 * Checks how puzzle text in code page 932 becomes either a Puzzle or a ParseError with a line, a
 * column and a message. Tables of faulty input cover equations, written multiplications, long
 * divisions and column sums; they all run through BadInput, which converts the UTF-8 literals,
 * parses them and compares the reported fault. The tests after the tables cover symbol numbering,
 * operator spellings, hidden digits, the limits on size and depth from both sides, and the wording
 * of an error. The input at the line limit also goes through the solver.
 */
#include "equation/engine.h"
#include "equation/equationtext.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrum::equation {
namespace {

using veltrum::testing::sjis;

// The literals in this file are UTF-8 while the parser reads code page 932, so every line is
// converted first. One line stays one line, which keeps the line numbers of the cases valid.
std::vector<std::string> toCp932(const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const auto& line : utf8Lines) {
        lines.push_back(sjis(line));
    }
    return lines;
}

// Most cases use the default rules; the others give the base and then whether leading zeros are
// allowed.
ParseResult parseUtf8(const std::vector<std::string>& utf8Lines, Rules rules = {}) {
    const auto lines = toCp932(utf8Lines);
    return parsePuzzle(lines, rules);
}

// Lines and columns count from 1, and a column counts characters, not bytes: in ＡＢ＋＝Ｃ the plus
// sign is at column 3 although it starts at the fifth byte. Both are 0 when the fault belongs to
// the puzzle or its rules as a whole, as with a base of 37.
struct FaultCase {
    const char* name;
    std::vector<std::string> lines;
    Rules rules;
    int line;
    int column;
    // Only a view, so it must refer to text that lives as long as the registered cases; a
    // temporary string would dangle.
    std::string_view message;
};

// The suites below give no name generator, so GoogleTest numbers their tests; this printed name is
// what identifies a failing case.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class BadInput : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BadInput, IsRefusedWithWhereAndWhy) {
    const FaultCase& c = GetParam();
    const ParseResult result = parseUtf8(c.lines, c.rules);
    // Must be an ASSERT: the lines below read through result.error, which has to hold a value by
    // then.
    ASSERT_TRUE(result.error) << "parsed without a fault";
    // A fault and a puzzle exclude each other, so a caller may test either one.
    EXPECT_FALSE(result.puzzle);
    EXPECT_EQ(result.error->line, c.line);
    EXPECT_EQ(result.error->column, c.column);
    EXPECT_EQ(result.error->message, c.message);
}

// The round brackets matter: they give 32 copies of A, while braces would make a string of two
// characters.
const std::string longWord(32, 'A');
const std::vector<std::string> fifteenEquations(15, "A + B = C");

INSTANTIATE_TEST_SUITE_P(
    Equations, BadInput,
    ::testing::Values(
        FaultCase{"OperatorWithoutRight", {"A + = B"}, {}, 1, 3, text::operatorWithoutRight},
        FaultCase{"OperatorAtLineEnd", {"A = B +"}, {}, 1, 7, text::operatorWithoutRight},
        FaultCase{"OperatorAtStart", {"+A = B"}, {}, 1, 1, text::operatorWithoutLeft},
        FaultCase{"OperatorAfterOpen", {"(*A) = B"}, {}, 1, 2, text::operatorWithoutLeft},
        FaultCase{"DoubleEquals", {"A == B"}, {}, 1, 4, text::doubleEquals},
        FaultCase{"SecondEquals", {"A = B = C"}, {}, 1, 7, text::secondEquals},
        FaultCase{"NoEquals", {"A + B"}, {}, 1, 6, text::missingEquals},
        FaultCase{"EmptyLeft", {"= B"}, {}, 1, 1, text::emptyLeftSide},
        FaultCase{"EmptyRight", {"A ="}, {}, 1, 3, text::emptyRightSide},
        FaultCase{"UnclosedAtEquals", {"(A + B = C"}, {}, 1, 1, text::unclosedParenthesis},
        FaultCase{"UnclosedAtEnd", {"A = (B + C"}, {}, 1, 5, text::unclosedParenthesis},
        FaultCase{"Unopened", {"A + B) = C"}, {}, 1, 6, text::unopenedParenthesis},
        // No divisor ) dividend either: an equation's fault, not a long division's.
        FaultCase{"UnopenedWithoutEquals", {"A + B)"}, {}, 1, 6, text::unopenedParenthesis},
        FaultCase{"EmptyParentheses", {"() = A"}, {}, 1, 1, text::emptyParentheses},
        FaultCase{"TwoWords", {"AB CD = E"}, {}, 1, 4, text::missingOperator},
        FaultCase{"WordThenParenthesis", {"A(B) = C"}, {}, 1, 2, text::missingOperator},
        FaultCase{"HalfWidthKana", {"A + ｱ = B"}, {}, 1, 5, text::notASymbol},
        FaultCase{"Tilde", {"A~B = C"}, {}, 1, 2, text::notASymbol},
        FaultCase{"FullWidthColumns", {"ＡＢ＋＝Ｃ"}, {}, 1, 3, text::operatorWithoutRight},
        FaultCase{"LinesCountBlankAndComment",
                  {"# note", "", "A = B", "A + = B"},
                  {},
                  4,
                  3,
                  text::operatorWithoutRight},
        FaultCase{"WordTooLong", {"B = " + longWord}, {}, 1, 5, text::wordTooLong},
        FaultCase{"FifteenEquations", fifteenEquations, {}, 15, 1, text::tooManyEquations},
        FaultCase{"DigitAboveBase", {"A + 9 = B"}, {8, false}, 1, 5, text::digitNotInBase},
        FaultCase{"MoreSymbolsThanBase", {"A + B = C"}, {2, false}, 1, 9, text::tooManySymbols},
        FaultCase{"Nothing", {"", "# only a comment", "   "}, {}, 0, 0, text::noEquation},
        FaultCase{"BaseOutOfRange", {"A = B"}, {37, false}, 0, 0, text::baseOutOfRange}));

// The multiplier's length fixes how many partial products must stand between the two rules: two
// for DE, none for a single digit, whose product follows the first rule directly. With one partial
// for DE, the fault is at the second rule, where the other partial should have been; with three,
// it is at the third. A product missing at the end is reported one past the last line, so column 4
// after a rule of three dashes.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BadInput,
    ::testing::Values(
        FaultCase{"PartialMissing",
                  {"ABC", "× DE", "----", "FGH", "----", "IJKL"},
                  {},
                  5,
                  1,
                  text::layoutPartialMissing},
        FaultCase{"PartialsLeftOut",
                  {"ABC", "× DE", "-----", "FGHIJ"},
                  {},
                  4,
                  1,
                  text::layoutPartialMissing},
        FaultCase{"PartialExtra",
                  {"ABC", "× DE", "----", "FGH", "IJK", "ABC", "----", "IJKL"},
                  {},
                  6,
                  1,
                  text::layoutPartialExtra},
        FaultCase{"PartialForOneDigit",
                  {"ABC", "×D", "---", "EFG", "---", "EFG"},
                  {},
                  4,
                  1,
                  text::layoutPartialExtra},
        FaultCase{"NoMultiplierRow",
                  {"ABC", "DE", "---", "FGH"},
                  {},
                  2,
                  1,
                  text::layoutMultiplierMissing},
        FaultCase{"NoProduct",
                  {"AB", "×CD", "---", "EF", "GH", "---"},
                  {},
                  6,
                  4,
                  text::layoutProductMissing},
        FaultCase{"ExtraLine", {"AB", "×C", "--", "DE", "F"}, {}, 5, 1, text::layoutExtraLine},
        FaultCase{
            "OperatorInRow", {"A+B", "×C", "--", "DE"}, {}, 1, 2, text::layoutRowNotOneNumber}));

// 1316 ÷ 47 = 28, and the rows around it that make it no long division.
INSTANTIATE_TEST_SUITE_P(
    Divisions, BadInput,
    ::testing::Values(
        FaultCase{"NoDivisorRow",
                  {"     28", "   ----", "   1316", "    94", "    --", "    376", "    376",
                   "    ---", "      0"},
                  {},
                  3,
                  4,
                  text::divisionDivisorMissing},
        FaultCase{"QuotientBelowTheDivisor",
                  {"47)1316", "   94", "   --", "   376"},
                  {},
                  1,
                  1,
                  text::divisionQuotientMissing},
        FaultCase{
            "QuotientNotOverTheDividendsEnd",
            {"    28", "47)1316", "    94", "    --", "    376", "    376", "    ---", "      0"},
            {},
            1,
            6,
            text::divisionQuotientNotOverDividend},
        FaultCase{
            "ProductUnderNoQuotientDigit",
            {"     28", "47)1316", "   94", "   --", "    376", "    376", "    ---", "      0"},
            {},
            3,
            5,
            text::divisionProductNotUnderQuotient},
        FaultCase{
            "RestNotUnderTheNextProduct",
            {"     28", "47)1316", "    94", "    --", "   376", "    376", "    ---", "      0"},
            {},
            5,
            6,
            text::divisionRestNotAligned},
        FaultCase{
            "RemainderNotUnderTheDividendsEnd",
            {"     28", "47)1316", "    94", "    --", "    376", "    376", "    ---", "     0"},
            {},
            8,
            6,
            text::divisionRemainderNotAligned},
        FaultCase{"ProductOfADigitMissing",
                  {"     28", "47)1316", "    94", "    --", "    376"},
                  {},
                  1,
                  7,
                  text::divisionProductMissing},
        FaultCase{
            "ProductOfAZero",
            {"     20", "47)1316", "    94", "    --", "    376", "    376", "    ---", "      0"},
            {},
            6,
            5,
            text::divisionProductExtra},
        FaultCase{"SecondProductOfADigit",
                  {"     28", "47)1316", "    94", "    --", "    376", "    376", "    ---",
                   "      0", "    376", "    ---", "      0"},
                  {},
                  9,
                  5,
                  text::divisionProductExtra},
        FaultCase{"RuleMissing",
                  {"     28", "47)1316", "    94", "    37"},
                  {},
                  4,
                  5,
                  text::layoutRuleMissing},
        FaultCase{"RemainderMissing",
                  {"     28", "47)1316", "    94", "    --"},
                  {},
                  4,
                  7,
                  text::divisionRemainderMissing},
        // Columns count a double-byte character as two: this quotient ends one full-width
        // column short of the dividend's end, and the fault is at its last character.
        FaultCase{"FullWidthQuotientShort",
                  {"　　　２８", "４７）１３１６", "　　　９４", "　　　──", "　　　３７６"},
                  {},
                  1,
                  5,
                  text::divisionQuotientNotOverDividend},
        FaultCase{
            "LeadingZerosAllowed",
            {"     28", "47)1316", "    94", "    --", "    376", "    376", "    ---", "      0"},
            {10, true},
            0,
            0,
            text::layoutLeadingZero}));

// The first row carries no sign, and each later addend row starts with its own plus or minus. A
// sign inside a row is a fault at that sign, so the second plus of +C+D gives column 3. A missing
// sum is placed one past the rule, and a line after the sum is refused at its start.
INSTANTIATE_TEST_SUITE_P(
    ColumnSums, BadInput,
    ::testing::Values(
        FaultCase{
            "SignOnTheFirstRow", {"+AB", "+CD", "---", "EF"}, {}, 1, 1, text::columnSumSignFirst},
        FaultCase{"SumMissing", {" AB", "+CD", "---"}, {}, 3, 4, text::columnSumSumMissing},
        FaultCase{
            "ExtraLine", {" AB", "-CD", "---", " EF", "G"}, {}, 5, 1, text::columnSumExtraLine},
        FaultCase{"TwoSignsInARow",
                  {" AB", "+C+D", "---", " EF"},
                  {},
                  2,
                  3,
                  text::layoutRowNotOneNumber}));

// The two equations hold 13 different symbols, more than ten digits could serve, so the test
// parses them in base 16.
TEST(EquationParser, FoldsSymbolsAsTheAdditionReaderAndNumbersThemInOrder) {
    // Half-width and full-width forms of one letter are one symbol, a full-width digit is a
    // digit, x and ー are symbols, and case matters as it does in the addition reader.
    const ParseResult result =
        parseUtf8({"ＳＥＮＤ + MORE = ＭＯＮＥＹ", "x * ラー = a + Ａ + ３"}, {16, false});
    // The text after << is evaluated only when the assertion fails, so error is not read while it
    // is empty. The ASSERT also guards the access to puzzle below.
    ASSERT_FALSE(result.error) << result.error->message;
    const Puzzle& puzzle = *result.puzzle;
    std::vector<std::string> names;
    for (int s = 0; s < puzzle.symbolCount(); ++s) {
        names.push_back(puzzle.symbolText(s));
    }
    // Symbols are numbered by first appearance across all lines, so ｘ gets 8 after the eight
    // letters of the first equation. Names are full-width even where the text was half-width, as
    // with the M of MORE, and the written digit ３ gets no number.
    EXPECT_EQ(names, toCp932({"Ｓ", "Ｅ", "Ｎ", "Ｄ", "Ｍ", "Ｏ", "Ｒ", "Ｙ", "ｘ", "ラ", "ー",
                              "ａ", "Ａ"}));
    EXPECT_EQ(puzzle.hiddenCount(), 0);
    EXPECT_EQ(puzzle.form(), PuzzleForm::Equations);
}

TEST(EquationParser, AcceptsEveryOperatorSpelling) {
    // The multiplication sign × is an operator, while the letter x is a symbol. The minus sign
    // comes in three forms here: half-width, full-width and the mathematical sign.
    const std::vector<std::string> spellings = {"A+B-C*D/E=F", "Ａ＋Ｂ－Ｃ＊Ｄ／Ｅ＝Ｆ",
                                                "A＋B−C×D÷E＝F", "（A+B）*C=D", "(A + B) * C = D"};
    for (const auto& line : spellings) {
        const ParseResult result = parseUtf8({line});
        EXPECT_FALSE(result.error) << line << ": " << result.error->message;
    }
}

TEST(EquationParser, HiddenDigitsAreSeparateUnknownsNamedInOrder) {
    // □ and both widths of the question mark each hide one digit, and each occurrence is an
    // unknown of its own, so nothing forces two of them to be equal.
    const ParseResult result = parseUtf8({"□A + ？ = ?B"});
    ASSERT_FALSE(result.error) << result.error->message;
    EXPECT_EQ(result.puzzle->symbolCount(), 2);
    EXPECT_EQ(result.puzzle->hiddenCount(), 3);
    // Unknowns are indexed with the symbols first: A and B take 0 and 1, the hidden digits 2 to 4.
    // Their names count from 1, so index 4 is □3.
    EXPECT_EQ(result.puzzle->unknownName(2), sjis("□1"));
    EXPECT_EQ(result.puzzle->unknownName(4), sjis("□3"));
}

// A line past the size limit, parentheses past the depth limit and bytes that are no code
// page 932 character are refused where they start, the bytes named by their values.
TEST(EquationParser, RefusesTextPastItsLimitsAndBytesThatAreNoCharacter) {
    struct Case {
        const char* name;
        std::vector<std::string> lines; // code page 932
        int line;
        int column;
        std::string message;
    };
    // The limits are written out in these expected texts, so a change to either limit has to be
    // made here too.
    const std::string tooLong = sjis("行が長すぎます（4096 バイトまで）。");
    const std::string tooDeep = sjis("括弧の入れ子が深すぎます（100 重まで）。");
    const auto invalid = [](const char* bytes) {
        return sjis("コードページ 932 として読めないバイトです (") + bytes + sjis(")。");
    };
    // The size cases all come to 4097 bytes. In the first, 4094 letters and =BC put the C at 4097,
    // and the size fault is reported rather than the overlong word. In the second, the kana starts
    // at byte 4096 but ends at 4097, so it is refused at its own start. The third shows that a
    // comment is not exempt from the limit.
    const Case cases[] = {
        {"a line of 4097 bytes", {"A = B", std::string(4094, 'A') + "=BC"}, 2, 4097, tooLong},
        {"a character across the limit", {std::string(4095, ' ') + sjis("あ")}, 1, 4096, tooLong},
        {"a comment too long", {"# " + std::string(4095, 'x'), "A = B"}, 1, 4097, tooLong},
        {"101 parentheses open",
         {std::string(101, '(') + "A" + std::string(101, ')') + " = B"},
         1,
         101,
         tooDeep},
        {"an unassigned code", {"\x85\x40 + A = B"}, 1, 1, invalid("85 40")},
        {"a lead byte before a blank", {"A\x81 = B"}, 1, 2, invalid("81 20")},
        {"a lead byte at the line's end", {"A + B = C\x81"}, 1, 10, invalid("81")},
        {"a single byte with no character", {"A + \xA0 = B"}, 1, 5, invalid("A0")},
        {"in a layout row", {"A\xEB\x40", "\x81\x7E B", "--", "CD"}, 1, 2, invalid("EB 40")},
    };
    for (const Case& c : cases) {
        // Called directly, not through parseUtf8, because these lines already hold code page
        // bytes, some of them deliberately invalid.
        const ParseResult result = parsePuzzle(c.lines);
        // Reports the case and goes on, so that one missing fault neither reads an empty error nor
        // hides the remaining cases.
        if (!result.error) {
            ADD_FAILURE() << c.name << ": parsed without a fault";
            continue;
        }
        EXPECT_EQ(result.error->line, c.line) << c.name;
        EXPECT_EQ(result.error->column, c.column) << c.name;
        EXPECT_EQ(result.error->message, c.message) << c.name;
    }
}

// At the limits the text is read and solved: 100 parentheses deep, and a line of 4,094 bytes
// that is a sum of 2,045 terms, a tree as deep as that: 2045 × A = BCDE has one solution.
TEST(EquationParser, TextAtItsLimitsIsSolved) {
    const std::vector<std::string> nested{std::string(100, '(') + "A" + std::string(100, ')') +
                                          " = B"};
    EXPECT_TRUE(parsePuzzle(nested).puzzle);

    // One A and 2044 times +A make 4089 bytes, and =BCDE adds five more, which gives the 4094.
    std::string sum = "A";
    for (int term = 1; term < 2045; ++term) {
        sum += "+A";
    }
    const std::vector<std::string> chain{sum + "=BCDE"};
    // Stops the test if the limit is ever lowered below this line's length, since the parser would
    // then refuse it and the solver check would mean nothing.
    ASSERT_LE(chain[0].size(), static_cast<std::size_t>(maxLineBytes));
    const SolveResult solved = solvePuzzle(chain);
    ASSERT_FALSE(solved.error) << solved.error->message;
    // The values follow the symbol order A to E: 2045 × 1 = 2045. A = 2 gives 4090 with two zeros,
    // A = 3 gives 6135 and repeats the 3, A = 4 gives 8180 with two eights, and from A = 5 the
    // product has five digits.
    EXPECT_EQ(solved.solutions, (std::vector<Assignment>{{1, 2, 0, 4, 5}}));
}

TEST(EquationParser, ErrorTextNamesLineAndColumn) {
    const ParseError error{3, 5, std::string(text::missingEquals)};
    EXPECT_EQ(error.text(), sjis("3行目 5文字目: 等号（＝）がありません。"));
    // With line and column 0 there is no place to name, so the text is the message alone, without
    // the prefix.
    const ParseError whole{0, 0, std::string(text::noEquation)};
    EXPECT_EQ(whole.text(), sjis("式がありません。"));
}

} // namespace
} // namespace veltrum::equation
