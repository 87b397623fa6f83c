// Runs the built veltrum-cli as a user would, with files and standard streams.
#include "codec/cp932utf8.h"
#include "tests/support/clirun.h"
#include "tests/support/reporttext.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace veltrum {
namespace {

using testing::CliOutcome;
using testing::readBytes;
using testing::reportText;
using testing::sjis;
using testing::TempFolder;
using testing::withCrLf;
using testing::writeBytes;

// Runs the built tool on small additions and checks exit status, standard output and standard
// error. A problem goes in through standard input, named by "-", or as a file in the fixture's
// folder; the report comes back in the CliOutcome or in a file read with readBytes. Google Test
// builds a new fixture for each test, so files last between the runs of one test but not between
// tests. Reports are expected with CRLF line ends, in code page 932 unless UTF-8 is asked for;
// error messages are expected in UTF-8 either way.
class CommandLine : public ::testing::Test {
protected:
    TempFolder folder;

    // Quoted for the shell, so a name must not hold a single quote itself.
    std::string path(const std::string& name) const { return "'" + folder.path(name) + "'"; }

    // Runs the tool with `input` on standard input, in the C locale. Standard output goes to
    // `stdoutPath` when given, else it is captured.
    CliOutcome run(const std::string& arguments, const std::string& input = {},
                   const std::string& stdoutPath = {}) {
        return runCli(VELTRUM_CLI, folder, arguments, input, stdoutPath);
    }
};

// The worked example with a stray lead byte in an annotation, in code page 932.
const std::string problemCp932 = "#\x81\r\nTO\r\nGO\r\nOUT\r\n";
// The annotation is not text, so it cannot stand in the readable part.
const std::string reportCp932 = "-------- Veltrum --------\r\n\r\n#\x81\r\n" + reportText(R"(<問題>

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
)");

// 0x81 opens a two-byte character in code page 932 and the CR after it cannot complete one, so the
// annotation has no decoding. Comparing the whole output shows the byte neither replaced nor
// merged with the line end.
TEST_F(CommandLine, Cp932PassesBytesThroughUnchanged) {
    const CliOutcome result = run("-", problemCp932);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, reportCp932);
    EXPECT_EQ(result.err, "");
}

TEST_F(CommandLine, Utf8IsReadAndWrittenAsUtf8) {
    writeBytes(folder.path("problem.txt"), "# 注\nＴＯ\nＧＯ\nＯＵＴ\n");
    const CliOutcome result = run("--encoding utf-8 " + path("problem.txt"));
    EXPECT_EQ(result.status, 0);
    // Full-width letters take two columns: ＯＵＴ is 6 wide, plus 2 for the sign, so the rule has 8
    // dashes where the half-width OUT has 5. The solution block holds half-width digits and is the
    // same in both reports.
    EXPECT_EQ(result.out, withCrLf(R"(-------- Veltrum --------

# 注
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
)"));
    EXPECT_EQ(result.err, "");
}

TEST_F(CommandLine, ReportFileIsAppendedToOrOverwritten) {
    writeBytes(folder.path("problem.txt"), problemCp932);
    const std::string report = path("report.txt");
    // The number of reports in the file goes 1, 2, 1, 2: the first -a creates it, the second
    // appends, -o starts over and the last -a appends again. An -o that appended would leave four.
    for (const char* option : {"-a ", "-a ", "-o ", "-a "}) {
        const CliOutcome result = run(option + report + " " + path("problem.txt"));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(readBytes(folder.path("report.txt")), reportCp932 + reportCp932);
}

TEST_F(CommandLine, NoSolutionStillWritesTheReport) {
    // 1 + 2 = 4 is a valid problem with a false sum, so the answer "no solution" is a result with
    // status 0, not a failure.
    const CliOutcome result = run("-", "1\n2\n4\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find(sjis("解はありません。")), std::string::npos);
}

TEST_F(CommandLine, HelpPrintsUsage) {
    const CliOutcome result = run("--help");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("Usage: veltrum-cli [-o REPORT | -a REPORT]", 0), 0u);
    EXPECT_EQ(result.err, "");
}

TEST_F(CommandLine, FailuresExitWithTwoAndAMessageOnly) {
    writeBytes(folder.path("problem.txt"), problemCp932);
    // The folder "missing" does not exist, so that report cannot be opened, while /dev/full opens
    // and then refuses the data: two different messages. The texts are searched for within
    // standard error, so a row may give just the part that matters.
    const struct {
        std::string arguments;
        std::string input;
        std::string message;
    } failures[] = {
        {"", "", "veltrum-cli: no problem file given\n"},
        {"-o a -a b -", "", "only one of -o and -a"},
        {"--encoding latin1 -", "", "unknown encoding 'latin1'"},
        {"--verbose -", "", "unknown option '--verbose'"},
        {"- " + path("problem.txt"), "", "more than one problem file"},
        {path("missing.txt"), "", "missing.txt: 入力ファイルを開けません\n"},
        {"-", "A\n" + std::string(127, 'B') + "\n",
         "(standard input): 入力ファイルの行が長すぎます"},
        {"-", "SEND MORE MONE~\n", "'~' は整数ではありません"},
        {"--encoding=utf-8 -", "A\nB😀\nC\n",
         "2 行目: 「😀」(U+1F600) はコードページ 932 で表せない文字です"},
        {"-o " + path("missing/report.txt") + " -", "A B C", "出力ファイルが開けません"},
        {"-o /dev/full -", "A B C",
         "/dev/full: 出力ファイルに書けません (No space left on device)"},
        {"-o '' -", "A B C", "\"\" (empty file name): 出力ファイルが開けません"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.arguments);
        const CliOutcome result = run(failure.arguments, failure.input);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(failure.message), std::string::npos) << result.err;
    }
}

// A byte that is no character is shown by its hex value, the rest of the message unchanged.
TEST_F(CommandLine, ConversionErrorShowsTheByteByItsHexValue) {
    for (const char byte : {'\x00', '\x80', '\xFD'}) {
        // Appending a char keeps the zero byte in the string; built from a C string, the input
        // would end at "MON".
        const std::string input = std::string("SEND MORE MON") + byte + "Y\n";
        const CliOutcome result = run("-", input);
        char expected[64];
        // Without the cast a signed char of 0x80 would reach %02X as a negative int and print as
        // FFFFFF80.
        std::snprintf(expected, sizeof expected, "veltrum-cli: (standard input): '\\x%02X",
                      static_cast<unsigned char>(byte));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, expected + decodeCp932(text::notAnIntegerTail) + "\n");
    }
}

// What the shell opened stays what it opened: the report goes through the descriptor, after
// the old text when the shell appends.
TEST_F(CommandLine, DescriptorPathsAndDashAreWrittenThroughTheShellsDescriptor) {
    writeBytes(folder.path("problem.txt"), problemCp932);
    const struct {
        const char* name;
        std::string command; // {cli}, {problem} and {log} are filled in
        bool appended;
    } cases[] = {
        {"StdoutAppended", "{cli} -o /dev/stdout {problem} >> {log}", true},
        {"StdoutTruncated", "{cli} -o /dev/stdout {problem} > {log}", false},
        {"FdThree", "{cli} -o /dev/fd/3 {problem} 3>> {log}", true},
        {"ProcSelfFd", "{cli} -a /proc/self/fd/3 {problem} 3>> {log}", true},
        {"Dash", "{cli} -o - {problem} >> {log}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(folder.path("log.txt"), "OLD\n");
        std::string command = c.command;
        // Fills in the first occurrence of each key, which is enough because a command names each
        // once. A command without one of the keys would make replace throw.
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{cli}", VELTRUM_CLI},
                                         {"{problem}", path("problem.txt")},
                                         {"{log}", path("log.txt")}}) {
            command.replace(command.find(key), key.size(), value);
        }
        EXPECT_EQ(std::system(command.c_str()), 0);
        // The shell's redirection decides, not -o: under >> the old line survives, under > the
        // shell has emptied the log before the tool starts.
        EXPECT_EQ(readBytes(folder.path("log.txt")), (c.appended ? "OLD\n" : "") + reportCp932);
        EXPECT_FALSE(std::filesystem::exists(folder.path("-")));
        EXPECT_EQ(folder.entryCount(), 2);
    }
}

TEST_F(CommandLine, FullStandardOutputIsAFailure) {
    const CliOutcome result = run("-", problemCp932, "/dev/full");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(
        result.err,
        "veltrum-cli: (standard output): 出力ファイルに書けません (No space left on device)\n");
}

} // namespace
} // namespace veltrum
