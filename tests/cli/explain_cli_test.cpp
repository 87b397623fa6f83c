// Runs "veltrum-cli explain" as a user would.
#include "tests/support/clirun.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrum {
namespace {

using testing::CliOutcome;
using testing::sjis;
using testing::TempFolder;
using testing::writeBytes;

// Writes a problem to a file, runs the explain command on it and checks the steps, the closing
// answer with its grade, and the exit status. explain() reuses one file name, so a later call in
// the same test replaces the earlier problem. The options go in unquoted, so one string can carry
// several arguments or none.
class ExplainCommand : public ::testing::Test {
protected:
    TempFolder folder;

    CliOutcome explain(const std::string& problem, const std::string& options) {
        writeBytes(folder.path("problem.txt"), problem);
        return runCli(VELTRUM_CLI, folder,
                      "explain " + options + " '" + folder.path("problem.txt") + "'");
    }
};

TEST_F(ExplainCommand, PrintsNumberedStepsThenTheAnswerAndTheGrade) {
    const std::string problem = "# the classic\r\nSEND\r\nMORE\r\nMONEY\r\n";
    const CliOutcome utf8 = explain(problem, "--encoding utf-8");
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    // Just the first step and the closing lines are pinned; the steps between may change without
    // failing here.
    EXPECT_TRUE(utf8.out.starts_with("1. 千の位の繰り上がりなので Ｍ＝１\n")) << utf8.out;
    EXPECT_TRUE(
        utf8.out.ends_with("答え：Ｓ＝９、Ｅ＝５、Ｎ＝６、Ｄ＝７、Ｍ＝１、Ｏ＝０、Ｒ＝８、Ｙ＝２\n"
                           "難易度：中級（場合分け ０ 回）\n"))
        << utf8.out;
    // The default is the files' own code page, byte for byte the same text.
    const CliOutcome cp932 = explain(problem, "");
    ASSERT_EQ(cp932.status, 0) << cp932.err;
    EXPECT_EQ(cp932.out, sjis(utf8.out));
}

TEST_F(ExplainCommand, JsonGivesTheStepsAsObjects) {
    // X + X = X holds in the units column for 0 alone, and a leading letter cannot be 0. Step 1
    // therefore removes 0, step 2 removes 1 to 9, and no digit is left; the run still ends with
    // status 0.
    const CliOutcome run = explain("X\r\nX\r\nX\r\n", "--json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, R"({"steps":[
{"number":1,"rule":"leading-not-zero","level":1,"columns":[],"symbols":["Ｘ"],"removed":{"Ｘ":[0]},"fixed":{},"carries":{},"text":"語の先頭の文字は ０ ではないので Ｘ≠０"},
{"number":2,"rule":"column-sum","level":2,"columns":[1],"symbols":["Ｘ"],"removed":{"Ｘ":[1,2,3,4,5,6,7,8,9]},"fixed":{},"carries":{},"text":"一の位の式 Ｘ＋Ｘ＝Ｘ を満たす数字がないので、解はない"}
],"outcome":"no-solution","grade":"beginner","gradeName":"初級","hardestLevel":2,"caseSplits":0}
)");
}

TEST_F(ExplainCommand, RefusedProblemsAndUsageErrorsExitWithTwo) {
    const CliOutcome tooFew = explain("AB\r\nCD\r\n", "--encoding utf-8");
    EXPECT_EQ(tooFew.status, 2);
    EXPECT_EQ(tooFew.out, "");
    EXPECT_NE(tooFew.err.find("問題行数が不足。"), std::string::npos) << tooFew.err;
    EXPECT_EQ(explain("A\r\nB\r\nC\r\n", "--bogus").status, 2);
    // Calls runCli directly because explain() would add a problem file.
    EXPECT_EQ(runCli(VELTRUM_CLI, folder, "explain").status, 2);
}

} // namespace
} // namespace veltrum
