// Running out of memory while recording solutions ends the solve with a message, not a crash,
// and the next solve works. The solve runs in a child process whose address space is capped
// (setrlimit RLIMIT_AS) a few megabytes above what it already uses, so the solution list of a
// puzzle with millions of solutions cannot fit.
#include "childprocess.h"
#include "commands/solvecommand.h"
#include "commands/windowcommands.h"
#include "tests/support/fakewindow.h"
#include "tests/support/sanitizer.h"
#include "tests/support/sjis.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace veltrum {
namespace {

using testing::FakeWindow;
using testing::sjis;
using Lines = std::vector<std::string>;

#ifndef VELTRUM_ASAN
// Bytes of address space the process has mapped now.
std::size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Solves the big puzzle and then a small one in a child under the limit. Returns what the
// child saw, a line each: Memo3 after the big solve, the list size and the buttons after it,
// Memo3 after the small solve and the first line of its solution view.
Lines solveUnderLimitInChild(std::size_t headroom) {
    std::string why;
    const std::optional<std::string> report = testing::runInChild(
        [headroom] {
            const rlimit limit{addressSpaceInUse() + headroom, RLIM_INFINITY};
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                return std::string("setrlimit failed\n");
            }
            SolverState state;
            FakeWindow window;
            FormCreate(state, window);
            window.memoLines(Memo::Memo1) = {"ABCDEFGHIJ 0 ABCDEFGHIJ"}; // 3,265,920 solutions
            Button1Click(state, window);
            std::string text;
            for (const std::string& line : window.memoLines(Memo::Memo3)) {
                text += line + "\n";
            }
            text += std::to_string(state.solutions.size()) + "\n";
            text += window.buttonStates() + "\n";
            window.memoLines(Memo::Memo1) = {"SEND MORE MONEY"};
            Button1Click(state, window);
            for (const std::string& line : window.memoLines(Memo::Memo3)) {
                text += line + "\n";
            }
            text += window.memoLines(Memo::Memo2).at(0) + "\n";
            return text;
        },
        why);
    if (!report) {
        ADD_FAILURE() << why;
        return {};
    }
    Lines lines;
    for (std::size_t start = 0; start < report->size();) {
        const std::size_t end = report->find('\n', start);
        lines.push_back(report->substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(MemoryLimit, SolveThatCannotKeepItsSolutionsSaysSoAndTheNextSolveWorks) {
    // 4 MB holds about a million packed solutions, a third of what the puzzle has.
    const Lines report = solveUnderLimitInChild(4u << 20);
    // No count is claimed for a solve cut short, and there is no report to save.
    const Lines expected{std::string(text::outOfMemory), // Memo3, alone
                         "0",                            // nothing kept
                         "1110000110",                   // command buttons back, Button10 off
                         sjis("一意解です。"),
                         "", // the next solve
                         "9567"};
    EXPECT_EQ(report, expected);
}

#else

TEST(MemoryLimit, SolveThatCannotKeepItsSolutionsSaysSoAndTheNextSolveWorks) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of shadow memory up front, so an "
                    "address-space limit cannot be set under it";
}

#endif

} // namespace
} // namespace veltrum
