// Runs "veltrum-cli make" as a user would, and reads what it made back with --equations.
#include "tests/support/clirun.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veltrum {
namespace {

using testing::CliOutcome;
using testing::readBytes;
using testing::sjis;
using testing::TempFolder;
using testing::writeBytes;

// gtest builds a new fixture object for each test, so every test gets its own TempFolder and the
// command's files are kept apart from test to test.
class MakeCommand : public ::testing::Test {
protected:
    TempFolder folder;

    // Quoted for the argument string, so that blanks in the folder's name do not split the path.
    // Calls that take a plain path, such as readBytes, need folder.path instead.
    std::string path(const std::string& name) const { return "'" + folder.path(name) + "'"; }
    CliOutcome run(const std::string& arguments) { return runCli(VELTRUM_CLI, folder, arguments); }

    // The puzzles of the output: the lines between blank lines.
    static std::vector<std::string> puzzlesOf(const std::string& out) {
        std::vector<std::string> puzzles;
        std::size_t start = 0;
        while (start < out.size()) {
            std::size_t end = out.find("\n\n", start);
            // The first line feed stays with the puzzle and the second is skipped by the next
            // start. "a\n\nb\n" gives "a\n" and then "b\n": the find stops at 1, end becomes 2 and
            // start 3. The last puzzle has no blank line after it and runs to the end of the text.
            end = end == std::string::npos ? out.size() : end + 1;
            puzzles.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return puzzles;
    }
};

TEST_F(MakeCommand, EveryPuzzlePrintedReadsBackWithOneSolution) {
    const CliOutcome made = run("make --computation '123 x 45' --max 3 --budget 0");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<std::string> puzzles = puzzlesOf(made.out);
    // Stops here on a wrong count, since an empty list would let the loop below pass without
    // checking anything.
    ASSERT_EQ(puzzles.size(), 3u) << made.out;
    for (const std::string& puzzle : puzzles) {
        EXPECT_TRUE(puzzle.starts_with("# ")) << puzzle;
        writeBytes(folder.path("puzzle.txt"), puzzle);
        const CliOutcome solved = run("--equations " + path("puzzle.txt"));
        ASSERT_EQ(solved.status, 0) << solved.err;
        // The partial products come lowest digit first: 123 x 5 = 615, 123 x 4 = 492, and 615 +
        // 4920 = 5535. The line after the blank one is the solver's verdict that this is the one
        // solution.
        EXPECT_EQ(solved.out,
                  "123 ; \x81\x7e 45 ; 615 ; 492 ; 5535\n\n" + sjis("一意解です。") + "\n")
            << puzzle;
    }
}

TEST_F(MakeCommand, WritesLayoutFilesAndSheetsButNeverOverAFileThatIsThere) {
    std::filesystem::create_directory(folder.path("out"));
    const std::string arguments = "make --kind multiplication --max 2 --budget 0 --problem-files " +
                                  path("out") + " --pdf " + path("book.pdf");
    const CliOutcome made = run(arguments);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(readBytes(folder.path("book.pdf")).starts_with("%PDF-"));
    const std::string first = readBytes(folder.path("out/000001.txt"));
    EXPECT_TRUE(first.starts_with("# ")) << first;
    EXPECT_NE(first.find("\r\n"), std::string::npos) << "CR LF line ends";
    EXPECT_TRUE(std::filesystem::exists(folder.path("out/000002.txt")));

    // The marker text differs from anything the first run wrote, so the last check can tell an
    // untouched file from one written again with the same puzzle.
    writeBytes(folder.path("out/000001.txt"), "KEEP ME");
    const CliOutcome again = run(arguments);
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("000001.txt"), std::string::npos) << again.err;
    EXPECT_EQ(readBytes(folder.path("out/000001.txt")), "KEEP ME");
}

TEST_F(MakeCommand, SaysWhatItCannotDo) {
    // Arguments that are refused expect status 2; a well-formed request that no puzzle can meet
    // expects 1. Keep the two apart when adding a row.
    const struct {
        const char* arguments;
        int status;
        const char* said; // part of the message on standard error
    } cases[] = {
        {"make --kind cube", 2, "addition, subtraction, multiplication or division"},
        {"make --computation 'twelve x 3'", 2, "--computation"},
        {"make --kind division --computation '8 / 2'", 2, "not both"},
        {"make --budget soon", 2, "--budget"},
        {"make --problem-files ''", 2, "--problem-files"},
        // An endless pattern is refused by its size, not read whole.
        {"make --pattern /dev/zero", 2, "大きすぎます"},
        // Two digits times one: with only 9s shown it is never unique.
        {"make --computation '12 x 3' --only-digit 9", 1, ""},
    };
    for (const auto& c : cases) {
        const CliOutcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.err;
        // The text may stand anywhere in the message, so a row gives the telling part and leaves
        // the rest of the wording free.
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << c.arguments << "\n"
                                                               << outcome.err;
        EXPECT_FALSE(outcome.err.empty()) << c.arguments;
    }
}

} // namespace
} // namespace veltrum
