// Runs "veltrum-cli generate" as a user would, on a small word file.
#include "tempfolder.h"
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace veltrum {
namespace {

using testing::readBytes;
using testing::sjis;
using testing::TempFolder;
using testing::writeBytes;

// status is -1 when the command did not end by a normal exit, so it can match neither 0 nor 2, the
// two results the tests expect.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class GenerateCommand : public ::testing::Test {
protected:
    TempFolder folder;

    // Each test gets its own fixture object and so its own folder: the word list is written afresh
    // and nothing from an earlier test is left in it.
    void SetUp() override {
        writeBytes(folder.path("words.txt"),
                   "aged\nammo\narson\naxons\nbat\nbest\nblood\nbores\nbudge\ncage\ncedes\n"
                   "cites\ncod\ncosts\ncruet\ndamps\nderby\ndodos\ndress\ndyed\nemery\n"
                   "expel\nfeet\nfits\nfob\nfrog\ngangs\ngirth\ngore\nguff\nharks\n");
    }

    // Quoted for the shell, so it belongs in command lines only; calls that open a file directly
    // take folder.path() without the quotes.
    std::string path(const std::string& name) const { return "'" + folder.path(name) + "'"; }

    // The arguments go into the shell command as they are, so a caller must quote paths itself, as
    // path() does. Each run overwrites the same two capture files, which is why both are read into
    // the Outcome before returning. Input comes from /dev/null, so a run that reads it meets the
    // end at once instead of waiting at a terminal.
    Outcome run(const std::string& arguments) {
        const std::string command = "LC_ALL=C '" VELTRUM_CLI "' " + arguments + " >" +
                                    path("stdout") + " 2>" + path("stderr") + " </dev/null";
        const int result = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        outcome.out = readBytes(folder.path("stdout"));
        outcome.err = readBytes(folder.path("stderr"));
        return outcome;
    }
};

// Repeated lines stay in the result, so comparing two results also compares how often each line
// occurs. Empty text gives no lines.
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
    const Outcome result = run("generate --words " + path("words.txt"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = sortedLines(result.out);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // "A B C", a tab, a number: three words, one blank between them.
        const std::size_t tab = line.find('\t');
        // Has to stop the test here: with tab at npos, tab + 1 wraps round to 0 and stoll would
        // throw on the words.
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string words = line.substr(0, tab);
        EXPECT_EQ(std::count(words.begin(), words.end(), ' '), 2) << line;
        EXPECT_EQ(words.find("  "), std::string::npos) << line;
        EXPECT_GT(std::stoll(line.substr(tab + 1)), 0) << line;
    }
}

TEST_F(GenerateCommand, TwoShardsPrintTheWholeRunOnce) {
    const Outcome whole = run("generate --seed 3 --words " + path("words.txt"));
    const Outcome first = run("generate --seed 3 --shard 1/2 --words " + path("words.txt"));
    // The second shard is asked for with an equals sign, the first with a blank, so both spellings
    // are run.
    const Outcome second = run("generate --seed 3 --shard=2/2 --words " + path("words.txt"));
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    // Without these two checks a split that gives one shard everything and the other nothing would
    // pass.
    EXPECT_NE(first.out, "");
    EXPECT_NE(second.out, "");
    // Sorted because the shards may divide the run in any order. A puzzle printed by both shards
    // shows up as an extra line, a puzzle printed by neither as a missing one.
    EXPECT_EQ(sortedLines(first.out + second.out), sortedLines(whole.out));
}

TEST_F(GenerateCommand, ProblemFilesSolveToTheirOneSolution) {
    // The folder must be there before the run; a missing one ends with status 2, as the usage test
    // below expects.
    std::filesystem::create_directory(folder.path("puzzles"));
    const Outcome result = run("generate --max 2 --problem-files " + path("puzzles") + " --words " +
                               path("words.txt"));
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(sortedLines(result.out).size(), 2u);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("puzzles"))) {
        ++files;
        const std::string text = readBytes(entry.path().string());
        EXPECT_NE(text.find(sjis("解: ")), std::string::npos) << text;
        // Each written file goes back through the tool as a problem to solve. The capture files
        // lie beside the puzzles folder, not in it, so these runs add no entries to the loop.
        const Outcome solved = run("'" + entry.path().string() + "'");
        EXPECT_EQ(solved.status, 0);
        EXPECT_NE(solved.out.find(sjis("一意解です。")), std::string::npos) << solved.out;
    }
    EXPECT_EQ(files, 2);
}

TEST_F(GenerateCommand, UsageErrorsAndUnwritableFolders) {
    // Each entry should fail for a reason of its own: no word source, two sources at once, an
    // unknown list, a shard number above the shard count (3/2), a word file or an output folder
    // that does not exist.
    const std::vector<std::string> wrong{
        "generate",
        "generate --words " + path("words.txt") + " --list english",
        "generate --list latin",
        "generate --words " + path("words.txt") + " --addends 14",
        "generate --words " + path("words.txt") + " --shard 3/2",
        "generate --words " + path("words.txt") + " --symbols greek",
        "generate --words " + path("no-such-file"),
        "generate --words " + path("words.txt") + " --problem-files " + path("no-such-folder"),
    };
    for (const std::string& arguments : wrong) {
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_NE(result.err, "") << arguments;
    }
}

} // namespace
} // namespace veltrum
