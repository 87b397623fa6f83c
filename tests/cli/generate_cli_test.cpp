// Runs "veltrum-cli generate" as a user would, on a small word file.
#include "tests/support/clirun.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veltrum {
namespace {

using testing::CliOutcome;
using testing::readBytes;
using testing::sjis;
using testing::TempFolder;
using testing::writeBytes;

// Generates puzzles from a small word file and checks the printed lines, the grade filter, the
// shards, the problem files and the refusal of wrong options. SetUp writes words.txt into a new
// folder before each test, and run() hands the arguments to the tool. Printed lines are compared
// after sortedLines(), so the tests do not depend on the order in which puzzles come out. The
// problem files are fed back to the tool's solver, which checks the generator against it.
class GenerateCommand : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override {
        writeBytes(folder.path("words.txt"),
                   "aged\nammo\narson\naxons\nbat\nbest\nblood\nbores\nbudge\ncage\ncedes\n"
                   "cites\ncod\ncosts\ncruet\ndamps\nderby\ndodos\ndress\ndyed\nemery\n"
                   "expel\nfeet\nfits\nfob\nfrog\ngangs\ngirth\ngore\nguff\nharks\n");
    }

    std::string path(const std::string& name) const { return "'" + folder.path(name) + "'"; }

    CliOutcome run(const std::string& arguments) { return runCli(VELTRUM_CLI, folder, arguments); }
};

// Sorting keeps duplicates, so a puzzle printed twice still makes two results differ. Empty text
// gives no lines, and a last line without a line end counts as a line.
std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(GenerateCommand, PrintsOnePuzzleALineWithItsDifficulty) {
    const CliOutcome result = run("generate --words " + path("words.txt"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = sortedLines(result.out);
    // With no lines the loop below would check nothing and the test would pass.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // "A B C", a tab, a number: three words, one blank between them.
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string words = line.substr(0, tab);
        EXPECT_EQ(std::count(words.begin(), words.end(), ' '), 2) << line;
        EXPECT_EQ(words.find("  "), std::string::npos) << line;
        // stoll throws when no number follows the tab, which also fails the test.
        EXPECT_GT(std::stoll(line.substr(tab + 1)), 0) << line;
    }
}

// --grade adds each puzzle's grade after its difficulty and keeps only the grades asked for.
TEST_F(GenerateCommand, GradeColumnAndFilter) {
    const CliOutcome plain = run("generate --words " + path("words.txt"));
    const CliOutcome all =
        run("generate --encoding utf-8 --grade all --words " + path("words.txt"));
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> graded = sortedLines(all.out);
    // "all" must not drop a puzzle: the graded run has as many lines as the run without --grade.
    ASSERT_EQ(graded.size(), sortedLines(plain.out).size());
    std::string kept;
    for (const std::string& line : graded) {
        // The grade follows the last tab, after the words and the difficulty.
        const std::string grade = line.substr(line.rfind('\t') + 1);
        EXPECT_TRUE(grade == "初級" || grade == "中級" || grade == "上級" || grade == "難問")
            << line;
        // Filters the full run by hand to get what --grade beginner,advanced must print; 初級 is
        // beginner and 上級 advanced.
        if (grade == "初級" || grade == "上級") {
            kept += line + "\n";
        }
    }
    const CliOutcome some =
        run("generate --encoding utf-8 --grade beginner,advanced --words " + path("words.txt"));
    ASSERT_EQ(some.status, 0) << some.err;
    EXPECT_EQ(sortedLines(some.out), sortedLines(kept));
    EXPECT_EQ(run("generate --grade easy --words " + path("words.txt")).status, 2);
}

TEST_F(GenerateCommand, TwoShardsPrintTheWholeRunOnce) {
    const CliOutcome whole = run("generate --seed 3 --words " + path("words.txt"));
    const CliOutcome first = run("generate --seed 3 --shard 1/2 --words " + path("words.txt"));
    const CliOutcome second = run("generate --seed 3 --shard=2/2 --words " + path("words.txt"));
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    // Without these two checks a split that gave one shard everything and the other nothing would
    // pass. A puzzle printed by both shards would appear twice in the joined lines and fail the
    // comparison below.
    EXPECT_NE(first.out, "");
    EXPECT_NE(second.out, "");
    EXPECT_EQ(sortedLines(first.out + second.out), sortedLines(whole.out));
}

// The numbers of a text, in order: "解: 9567 + 1085 = 10652" gives 9567, 1085, 10652.
std::vector<std::string> numbersIn(const std::string& text) {
    std::vector<std::string> numbers;
    std::string digits;
    // The added line end closes a number that stands at the very end of the text. Numbers stay
    // strings, so their length does not matter and leading zeros would show.
    for (char c : text + '\n') {
        // Testing single bytes works on code page 932 text too, since the second byte of a
        // two-byte character is 0x40 or above and cannot look like a digit.
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (!digits.empty()) {
            numbers.push_back(digits);
            digits.clear();
        }
    }
    return numbers;
}

// Every puzzle of a whole run, solved again by the tool from its problem file, has exactly
// one solution, and it is the one written in the file's annotation.
TEST_F(GenerateCommand, EveryProblemFileSolvesToItsOneSolution) {
    // The folder must exist before the run; the tool refuses one that does not, as the last test
    // shows.
    std::filesystem::create_directory(folder.path("puzzles"));
    const CliOutcome result =
        run("generate --problem-files " + path("puzzles") + " --words " + path("words.txt"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::size_t puzzles = sortedLines(result.out).size();
    // More than two, so that --max 2 at the end really cuts the run short.
    ASSERT_GT(puzzles, 2u);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("puzzles"))) {
        ++files;
        const std::string text = readBytes(entry.path().string());
        const std::size_t annotation = text.find(sjis("解: "));
        ASSERT_NE(annotation, std::string::npos) << text;
        // Takes the annotation's line alone. If no line end follows, the length becomes so large
        // that substr stops at the end of the text.
        const std::vector<std::string> written =
            numbersIn(text.substr(annotation, text.find('\n', annotation) - annotation));
        // Two addends and their sum.
        ASSERT_EQ(written.size(), 3u) << text;

        const CliOutcome solved = run("'" + entry.path().string() + "'");
        EXPECT_EQ(solved.status, 0) << text;
        EXPECT_NE(solved.out.find(sjis("一意解です。")), std::string::npos) << solved.out;
        const std::size_t first = solved.out.find(sjis("<解: 1>"));
        ASSERT_NE(first, std::string::npos) << solved.out;
        // The search stops before the closing lines, whose version and year would otherwise be
        // collected as numbers.
        const std::size_t end = solved.out.find(sjis("solved by"), first);
        std::vector<std::string> found =
            numbersIn(solved.out.substr(first, end == std::string::npos ? end : end - first));
        found.erase(found.begin()); // the "1" of "<解: 1>"
        EXPECT_EQ(found, written) << text << solved.out;
    }
    // One problem file for each printed puzzle.
    EXPECT_EQ(files, puzzles);

    const CliOutcome limited = run("generate --max 2 --words " + path("words.txt"));
    ASSERT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(sortedLines(limited.out).size(), 2u);
}

// By default words of one or two characters and words of marks alone are left out; the
// options bring each back.
TEST_F(GenerateCommand, ShortWordsAndMarksAloneOnlyWhenAsked) {
    // The words allow two known puzzles: "a ad bib" is 9 + 92 = 101, and "ー あ あい" is 9 + 1 = 10,
    // with the mark as a word of its own.
    writeBytes(folder.path("short.txt"),
               "a\nad\nbib\n" + sjis("ー") + "\n" + sjis("あ") + "\n" + sjis("あい") + "\n");
    const std::string shortWords = "a ad bib\t";
    const std::string markAlone = sjis("ー あ あい") + "\t";
    struct Case {
        std::string options;
        bool shortWords;
        bool markAlone;
    };
    // The second row shows that allowing short words does not bring back the mark, and the last
    // that "skip" acts like the default.
    const Case cases[] = {
        {"", false, false},
        {"--length 1-31", true, false},
        {"--length 1-31 --mark-words keep", true, true},
        {"--length=1-31 --mark-words skip", true, false},
    };
    for (const Case& c : cases) {
        const CliOutcome result = run("generate --words " + path("short.txt") + " " + c.options);
        ASSERT_EQ(result.status, 0) << c.options << result.err;
        // Looks at line starts only, so the words cannot match in the middle of a line. The tab
        // that ends each pattern makes the last word match whole.
        const auto has = [&](const std::string& start) {
            return result.out.starts_with(start) ||
                   result.out.find("\n" + start) != std::string::npos;
        };
        EXPECT_EQ(has(shortWords), c.shortWords) << c.options << result.out;
        EXPECT_EQ(has(markAlone), c.markAlone) << c.options << result.out;
    }
}

TEST_F(GenerateCommand, UsageErrorsAndUnwritableFolders) {
    // Besides wrong options, the list has a word file that cannot be read and a folder that does
    // not exist; both must end with the same status 2.
    const std::vector<std::string> wrong{
        "generate",
        "generate --words " + path("words.txt") + " --list english",
        "generate --list latin",
        "generate --words " + path("words.txt") + " --addends 14",
        "generate --words " + path("words.txt") + " --shard 3/2",
        "generate --words " + path("words.txt") + " --symbols greek",
        "generate --words " + path("words.txt") + " --mark-words all",
        "generate --words " + path("no-such-file"),
        "generate --words " + path("words.txt") + " --problem-files " + path("no-such-folder"),
    };
    for (const std::string& arguments : wrong) {
        const CliOutcome result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_NE(result.err, "") << arguments;
    }
}

} // namespace
} // namespace veltrum
