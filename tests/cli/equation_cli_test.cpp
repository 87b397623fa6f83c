// Runs "veltrum-cli -e / --equations" as a user would, with arguments and standard streams.
#include "tests/support/clirun.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrum {
namespace {

using testing::CliOutcome;
using testing::readBytes;
using testing::sjis;
using testing::TempFolder;
using testing::writeBytes;

class EquationCommandLine : public ::testing::Test {
protected:
    TempFolder folder;

    std::string path(const std::string& name) const { return "'" + folder.path(name) + "'"; }

    // Runs the tool in the C locale with `input` on standard input; standard output goes to
    // `stdoutTarget` when given, else it is captured.
    CliOutcome run(const std::string& arguments, const std::string& input = {},
                   const std::string& stdoutPath = {}) {
        return runCli(VELTRUM_CLI, folder, arguments, input, stdoutPath);
    }
};

// A + A = BC in base 16: A from 8 to F, eight solutions.
const std::string hexDoubling = "--base 16 -e 'A + A = BC'";
const std::string hexLines = "8 + 8 = 10\n9 + 9 = 12\nA + A = 14\nB + B = 16\n"
                             "C + C = 18\nD + D = 1A\nE + E = 1C\nF + F = 1E\n";

TEST_F(EquationCommandLine, PrintsEachSolutionThenTheStatusLine) {
    const struct {
        std::string arguments;
        std::string input;
        std::string out;
    } cases[] = {
        {"-e 'SEND + MORE = MONEY'", "", "9567 + 1085 = 10652\n\n" + sjis("一意解です。\n")},
        // Typed in UTF-8, full-width symbols and operators; printed in code page 932.
        {"-e 'ＳＥＮＤ＋ＭＯＲＥ＝ＭＯＮＥＹ'", "",
         "9567 + 1085 = 10652\n\n" + sjis("一意解です。\n")},
        {"-e 'A + A = B' -e 'B * B = CD'", "",
         "2 + 2 = 4 ; 4 * 4 = 16\n\n" + sjis("一意解です。\n")},
        {"-e '(A - B) * C = AB / B'", "",
         "(6 - 3) * 7 = 63 / 3\n(6 - 4) * 8 = 64 / 4\n\n" + sjis("2個の解があります。\n")},
        {"-e 'A + A = A'", "", "\n" + sjis("解はありません。\n")},
        {"--allow-leading-zero -e 'A + A = A'", "", "0 + 0 = 0\n\n" + sjis("一意解です。\n")},
        {hexDoubling, "", hexLines + "\n" + sjis("8個の解があります。\n")},
        // The limit stops the list; one solution more tells whether it is whole.
        {hexDoubling + " --limit 3", "",
         hexLines.substr(0, 33) + "\n" + sjis("解が多いため、最初の3個で打ち切りました。\n")},
        {hexDoubling + " --limit 8", "", hexLines + "\n" + sjis("8個の解があります。\n")},
        {hexDoubling + " --count", "", "8\n"},
        // A limit the count does not reach: nothing on standard error (one that stops it is
        // said there, as the fault tests show).
        {hexDoubling + " --count --limit 8", "", "8\n"},
        // A long multiplication as its layout, hidden digits in every row.
        {"--equations -", sjis("  12?\n×  4?\n -----\n  ?15\n 4?2\n -----\n 55?5\n"),
         sjis("123 ; × 45 ; 615 ; 492 ; 5535\n\n一意解です。\n")},
        {"--encoding=utf-8 --equations -",
         "\xEF\xBB\xBF# 覆面算\n\nＳＥＮＤ＋ＭＯＲＥ＝ＭＯＮＥＹ\r\n",
         "9567 + 1085 = 10652\n\n一意解です。\n"},
        {"--encoding utf-8 --equations -", "  12□\n×  4□\n -----\n  □15\n 4□2\n -----\n 55□5",
         "123 ; × 45 ; 615 ; 492 ; 5535\n\n一意解です。\n"},
        // A long division as printed, full width, a 0 in the quotient and a remainder: two
        // divisors and quotients make 1685.
        {"--encoding utf-8 --equations -",
         "　　　　□□０\n　　　────\n□□）１６８５\n　　　□□\n　　　──\n　　　　□□\n　　　　□□\n"
         "　　　　──\n　　　　　　□\n",
         "120 ; 14 ) 1685 ; 14 ; 28 ; 28 ; 5\n140 ; 12 ) 1685 ; 12 ; 48 ; 48 ; 5\n\n"
         "2個の解があります。\n"},
        {"--encoding utf-8 --equations -", "  ＳＥＮＤ\n＋ＭＯＲＥ\n─────\nＭＯＮＥＹ\n",
         "9567 ; + 1085 ; 10652\n\n一意解です。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliOutcome result = run(c.arguments, c.input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(EquationCommandLine, JsonNamesFoldedSymbolsThenHiddenDigits) {
    // 35 solutions; the first two, in the order of the symbols' digits, then the hidden ones.
    const CliOutcome result = run("--json --limit 2 -e 'a + □ = 1?' -e 'a * 2 = 1B'");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "{\"solution\": 1, \"assignment\": {\"ａ\": 5, \"Ｂ\": 0, \"□1\": 5, \"□2\": 0}}\n"
              "{\"solution\": 2, \"assignment\": {\"ａ\": 5, \"Ｂ\": 0, \"□1\": 6, \"□2\": 1}}\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(EquationCommandLine, JsonOfALayoutNamesItsHiddenDigitsInReadingOrder) {
    const CliOutcome result = run("--json --encoding utf-8 --equations -",
                                  "  2A\n  --\n3)A?\n  6\n  -\n  ??\n  ??\n  --\n   0\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "{\"solution\": 1, \"assignment\": {\"Ａ\": 8, \"□1\": 4, \"□2\": 2, "
                          "\"□3\": 4, \"□4\": 2, \"□5\": 4}}\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(EquationCommandLine, FailuresExitWithTwoAndAMessageOnly) {
    writeBytes(folder.path("puzzle.txt"), "A + B = C\n");
    const struct {
        std::string arguments;
        std::string input;
        std::string message;
    } failures[] = {
        {"-e 'A + = B'", "", "veltrum-cli: -e: 1行目 3文字目: 演算子の右に語がありません。\n"},
        {"--equations -", "# note\n\nA == B\n",
         "(standard input): 3行目 4文字目: 「==」は使えません。"},
        {"--base 2 -e 'A + B = C'", "", "-e: 1行目 9文字目: 記号の種類が基数より多く"},
        {"--encoding utf-8 --equations -", "A + B = C\nA + 😀 = B\n",
         "(standard input): 2行目 5文字目: U+1F600 の文字はシフトJIS"},
        {"--equations " + path("missing.txt"), "", "missing.txt: 入力ファイルを開けません"},
        {"--base 37 -e 'A = B'", "", "option --base: a number from 2 to 36, not '37'"},
        {"--limit 0 -e 'A = B'", "", "option --limit: a number from 1"},
        {"--encoding latin1 -e 'A = B'", "", "option --encoding: cp932 or utf-8"},
        {"-e 'A = B' --equations " + path("puzzle.txt"), "", "either with -e or with --equations"},
        {"--count --json -e 'A = B'", "", "leave out --json"},
        {"-e 'A = B' " + path("puzzle.txt"), "", "unexpected argument"},
        {"--verbose -e 'A = B'", "", "unknown option '--verbose'"},
        {"-e", "", "option -e needs a value"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.arguments);
        const CliOutcome result = run(failure.arguments, failure.input);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(failure.message), std::string::npos) << result.err;
    }
}

TEST_F(EquationCommandLine, FullStandardOutputIsAFailure) {
    for (const std::string& arguments :
         {hexDoubling, hexDoubling + " --json", hexDoubling + " --count"}) {
        SCOPED_TRACE(arguments);
        const CliOutcome result = run(arguments, {}, "/dev/full");
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("出力ファイルに書けません (No space left on device)"),
                  std::string::npos)
            << result.err;
    }
}

TEST_F(EquationCommandLine, HelpIsReachableFromBothModes) {
    const CliOutcome equations = run("-e --help");
    EXPECT_EQ(equations.status, 0);
    EXPECT_EQ(equations.out.rfind("Usage: veltrum-cli -e EQUATION", 0), 0u);
    const CliOutcome addition = run("--help");
    EXPECT_EQ(addition.status, 0);
    EXPECT_NE(addition.out.find("veltrum-cli -e --help"), std::string::npos);
}

} // namespace
} // namespace veltrum
