// The command-line tool and the window write the same report for the same problem file.
#include "codec/cp932utf8.h"
#include "commands/problemfilecommands.h"
#include "commands/reportcommand.h"
#include "commands/solvecommand.h"
#include "commands/windowcommands.h"
#include "tests/support/clirun.h"
#include "tests/support/fakewindow.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace veltrum {
namespace {

using testing::CliOutcome;
using testing::FakeWindow;
using testing::readBytes;
using testing::TempFolder;

std::vector<std::string> exampleFiles() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(VELTRUM_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".txt") {
            paths.push_back(entry.path().string());
        }
    }
    return paths;
}

// Load, solve and save result through the commands, as a user does in the window; the report
// overwrites `reportPath`.
void saveWindowReport(const std::string& problemPath, const std::string& reportPath) {
    FakeWindow window;
    SolverState state;
    FormCreate(state, window);
    window.dialogAnswers = {problemPath, reportPath};
    ASSERT_TRUE(Button8Click(state, window));
    Button1Click(state, window);
    window.selectOutputMode(WriteMode::Overwrite);
    ASSERT_TRUE(Button10Click(state, window));
    EXPECT_TRUE(window.messages.empty());
}

TEST(CliReport, IsTheWindowsReportByteForByteOnEveryExample) {
    const std::vector<std::string> examples = exampleFiles();
    ASSERT_GE(examples.size(), 3u);
    for (const std::string& example : examples) {
        SCOPED_TRACE(example);
        TempFolder folder;
        saveWindowReport(example, folder.path("window.txt"));
        const std::string windowReport = readBytes(folder.path("window.txt"));
        ASSERT_FALSE(windowReport.empty());

        const CliOutcome cp932 =
            runCli(VELTRUM_CLI, folder, "'" + example + "'", {}, folder.path("cli.txt"));
        ASSERT_EQ(cp932.status, 0) << cp932.err;
        EXPECT_EQ(readBytes(folder.path("cli.txt")), windowReport);

        // The UTF-8 form is the same report converted, read from the converted problem.
        std::ofstream(folder.path("problem-utf8.txt"), std::ios::binary)
            << decodeCp932(readBytes(example));
        const CliOutcome utf8 = runCli(VELTRUM_CLI, folder,
                                       "--encoding utf-8 '" + folder.path("problem-utf8.txt") + "'",
                                       {}, folder.path("cli-utf8.txt"));
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        EXPECT_EQ(readBytes(folder.path("cli-utf8.txt")), decodeCp932(windowReport));
    }
}

} // namespace
} // namespace veltrum
