// veltrum-cli on hostile equation text: every fault exits with 2 and a message that names the
// line, never with a crash, and bytes that are no character are named as invalid by their
// values, never as a character.
#include "tests/support/clirun.h"

#include <gtest/gtest.h>

#include <fstream>

// The case table names only the fields a case needs; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace veltrum {
namespace {

using testing::runCli;
using testing::TempFolder;

struct EquationFault {
    const char* name;
    std::string text;    // the puzzle's bytes
    std::string options; // shell words before the puzzle's source
    std::string message; // part of standard error, in UTF-8
    std::string notSaid; // must not be on standard error
};

void PrintTo(const EquationFault& c, std::ostream* out) {
    *out << c.name;
}

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

const EquationFault equationFaults[] = {
    // Deep nesting once overflowed the stack of the parser (80,000 parentheses) and of the
    // program builder (150,000 terms); the line's size is now refused before either runs.
    {.name = "EightyThousandParentheses",
     .text = repeated("(", 80'000) + "A" + repeated(")", 80'000) + " = B\n",
     .message = "1行目 4097文字目: 行が長すぎます（4096 バイトまで）。"},
    {.name = "HundredFiftyThousandTerms",
     .text = "A = B\n" + repeated("A+", 150'000) + "A = B\n",
     .message = "2行目 4097文字目: 行が長すぎます（4096 バイトまで）。"},
    {.name = "NestingPastTheDepth",
     .text = repeated("(", 101) + "A" + repeated(")", 101) + " = B\n",
     .message = "1行目 101文字目: 括弧の入れ子が深すぎます（100 重まで）。"},
    // Code page 932 codes that map to no character were symbols, printed as U+FFFD, so that
    // --json gave one key three times.
    {.name = "UnassignedCodesAsSymbols",
     .text = "\x85\x40 + \x85\x41 = \x85\x42\n",
     .options = "--json",
     .message = "1行目 1文字目: コードページ 932 として読めないバイトです (85 40)。"},
    // UTF-8 that is no character was decoded into one and named as a code point.
    {.name = "Utf8CutOffAtTheEnd",
     .text = "A + B = C\xE3\x81",
     .options = "--encoding utf-8",
     .message = "1行目 10文字目: UTF-8 として正しくありません (E3 81)。",
     .notSaid = "U+"},
    {.name = "Utf8Surrogate",
     .text = "A + \xED\xA0\x80 = B\n",
     .options = "--encoding utf-8",
     .message = "1行目 5文字目: UTF-8 として正しくありません (ED A0 80)。",
     .notSaid = "U+"},
    {.name = "Utf8BeyondUnicode",
     .text = "A + \xF4\x90\x80\x80 = B\n",
     .options = "--encoding utf-8",
     .message = "1行目 5文字目: UTF-8 として正しくありません (F4 90 80 80)。",
     .notSaid = "U+"},
};

class EquationFaultTest : public ::testing::TestWithParam<EquationFault> {};

// From a file and from standard input alike.
TEST_P(EquationFaultTest, ExitsWithTwoAndNamesTheLine) {
    const EquationFault& c = GetParam();
    TempFolder folder;
    {
        std::ofstream file(folder.path("puzzle.txt"), std::ios::binary);
        file << c.text;
    }
    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "file" : "standard input");
        const std::string source =
            fromFile ? "--equations '" + folder.path("puzzle.txt") + "'" : "--equations -";
        const testing::CliOutcome run =
            runCli(VELTRUM_CLI, folder, c.options + " " + source, fromFile ? "" : c.text);
        EXPECT_EQ(run.signal, 0) << "killed by signal " << run.signal;
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (!c.notSaid.empty()) {
            EXPECT_EQ(run.err.find(c.notSaid), std::string::npos) << run.err;
        }
        EXPECT_EQ(run.out, ""); // no solution, no JSON
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EquationFaultTest, ::testing::ValuesIn(equationFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veltrum
