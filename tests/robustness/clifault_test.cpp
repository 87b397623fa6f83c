// veltrum-cli on hostile problem files and short of memory: every failure exits with 2 and a
// message that names the place, never with a report that claims what was not found, never
// with a crash; and the report file it was told to overwrite is left exactly as it was.
//
// The tool runs in a child process. Memory is capped with RLIMIT_AS at a measured point: the
// least address space in which the tool solves SEND MORE MONEY and writes its report, found by
// bisection, plus the headroom a case allows.
#include "files/problemfile.h"
#include "tests/support/sanitizer.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The case table names only the fields a case needs; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace veltrum {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::sjis;
using testing::TempFolder;
using testing::writeBytes;

const std::string oldReport = "a good report from an earlier run\r\n";
const std::string sendMoreMoney = "SEND\r\nMORE\r\nMONEY\r\n";

struct ToolRun {
    int status = -1; // exit status, or -1 when ended by a signal
    int signal = 0;
    std::string err;
};

// Runs the tool with `arguments`, standard input from /dev/null and standard output to
// /dev/null, under an address-space limit when `addressSpace` is not 0.
ToolRun runTool(const std::vector<std::string>& arguments, rlim_t addressSpace = 0) {
    int ends[2];
    if (pipe(ends) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        dup2(ends[1], STDERR_FILENO);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(VELTRUM_CLI)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        setenv("LC_ALL", "C", 1);
        execv(VELTRUM_CLI, argv.data());
        _exit(127);
    }
    close(ends[1]);
    ToolRun run;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
        run.err.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return run;
}

// Every entry of the folder: bytes, owner, permissions and link count.
std::map<std::string, std::string> snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& item : fs::directory_iterator(folder.path(""))) {
        struct stat status {};
        lstat(item.path().c_str(), &status);
        entries[item.path().filename().string()] =
            std::to_string(status.st_uid) + " " + std::to_string(status.st_mode) + " " +
            std::to_string(status.st_nlink) + " " + readBytes(item.path().string());
    }
    return entries;
}

#ifndef VELTRUM_ASAN
// The least address space (to 32 KiB) in which the tool ends with 0.
rlim_t leastWorking(const std::vector<std::string>& arguments) {
    const auto works = [&](rlim_t limit) { return runTool(arguments, limit).status == 0; };
    rlim_t low = 1 << 20;    // fails
    rlim_t high = 512 << 20; // works
    if (works(low) || !works(high)) {
        return 0;
    }
    while (high - low > (32 << 10)) {
        const rlim_t middle = low + (high - low) / 2;
        (works(middle) ? high : low) = middle;
    }
    return high;
}

// ... to write the report of SEND MORE MONEY.
rlim_t leastWorkingAddressSpace() {
    static const rlim_t least = [] {
        TempFolder folder;
        writeBytes(folder.path("p.txt"), sendMoreMoney);
        return leastWorking({"-o", folder.path("r.txt"), folder.path("p.txt")});
    }();
    return least;
}
#endif

struct FaultCase {
    const char* name;
    std::string problem;                     // the problem file's bytes
    long repeat = 1;                         // ... written this many times over
    std::vector<std::string> options;        // before "-o report.txt problem.txt"
    std::string message;                     // part of standard error, in UTF-8
    rlim_t headroom = 0;                     // memory above the least working, or 0 for no limit
    std::string problemPath = "problem.txt"; // in the folder, or absolute
    std::string notSaid = "解はありません";  // must not be on standard error
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// Writes `bytes` `count` times over, without holding them all.
void writeRepeated(const std::string& path, const std::string& bytes, long count) {
    std::ofstream file(path, std::ios::binary);
    for (long i = 0; i < count; ++i) {
        file << bytes;
    }
}

const std::string longLine = std::string(lineReadBytes, 'X') + "\n";
std::string longKanaLine() {
    std::string line;
    for (int i = 0; i < 64; ++i) {
        line += "あ"; // 128 bytes in code page 932
    }
    return line + "\n";
}

const FaultCase faultCases[] = {
    // Messages that name the place.
    {.name = "Utf8StrayByteOnLine6",
     .problem = "A\nB\nC\nD\nE\nF\x80G\n",
     .options = {"--encoding", "utf-8"},
     .message = "6 行目: UTF-8 として正しくありません (80)"},
    {.name = "Utf8OverlongSlash",
     .problem = "SEND\nMORE\nMONEY\xE0\x80\xAF\n",
     .options = {"--encoding", "utf-8"},
     .message = "3 行目: UTF-8 として正しくありません (E0 80 AF)"},
    {.name = "Utf8Surrogate",
     .problem = "SEND\n\xED\xA0\x80\nMONEY\n",
     .options = {"--encoding", "utf-8"},
     .message = "2 行目: UTF-8 として正しくありません (ED A0 80)"},
    {.name = "Utf8CutOffAtTheEnd",
     .problem = "SEND\nMORE\nMONEY\xE3\x81",
     .options = {"--encoding", "utf-8"},
     .message = "3 行目: UTF-8 として正しくありません (E3 81)"},
    {.name = "Utf8CharacterCodePage932Lacks",
     .problem = "SEND\nMORE\n\xF0\x9F\x98\x80\n",
     .options = {"--encoding", "utf-8"},
     .message = "3 行目: 「😀」(U+1F600) はコードページ 932 で表せない文字です"},
    {.name = "Cp932LineTooLongNamesItsLine",
     .problem = "SEND\r\nMORE\r\n" + longLine,
     .message = "入力ファイルの行が長すぎます (3 行目)"},
    {.name = "Utf8LineTooLongNamesItsLine",
     .problem = "SEND\nMORE\n" + longKanaLine(),
     .options = {"--encoding", "utf-8"},
     .message = "入力ファイルの行が長すぎます (3 行目)"},
    {.name = "Utf8LongLineBeforeABadByte",
     .problem = "SEND\n" + longLine + "\x80\n",
     .options = {"--encoding", "utf-8"},
     .message = "入力ファイルの行が長すぎます (2 行目)"},
    // Memory that stays bounded: these stop at once, within 64 MiB more than a small solve.
    {.name = "Utf8EndlessZeros",
     .options = {"--encoding", "utf-8"},
     .message = "入力ファイルの行が長すぎます (1 行目)",
     .headroom = 64 << 20,
     .problemPath = "/dev/zero"},
    {.name = "Cp932ManyEmptyLines",
     .problem = "\n",
     .repeat = 20'000'000,
     .message = "入力ファイルが大きすぎます",
     .headroom = 64 << 20},
    {.name = "Utf8ManyEmptyLines",
     .problem = "\r\n",
     .repeat = 20'000'000,
     .options = {"--encoding", "utf-8"},
     .message = "入力ファイルが大きすぎます",
     .headroom = 64 << 20},
    // 3,265,920 solutions take 13 MB; with 8 MB the recording stops. No count, no report.
    {.name = "SolveOutOfMemory",
     .problem = "ABCDEFGHIJ\r\n0\r\nABCDEFGHIJ\r\n",
     .message = "メモリが足りないため、解の記録を中断しました。",
     .headroom = 8 << 20},
    {.name = "Utf8SolveOutOfMemory",
     .problem = "ABCDEFGHIJ\r\n0\r\nABCDEFGHIJ\r\n",
     .options = {"--encoding", "utf-8"},
     .message = "メモリが足りないため、解の記録を中断しました。",
     .headroom = 8 << 20},
};

class CliFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CliFault, ExitsWithTwoAndTheMessageAndLeavesTheReportAlone) {
    const FaultCase& c = GetParam();
    rlim_t limit = 0;
    if (c.headroom != 0) {
#ifdef VELTRUM_ASAN
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of shadow memory up front, so an "
                        "address-space limit cannot be set under it";
#else
        const rlim_t least = leastWorkingAddressSpace();
        ASSERT_NE(least, 0u) << "the tool does not run within 512 MiB";
        limit = least + c.headroom;
#endif
    }
    TempFolder folder;
    writeBytes(folder.path("report.txt"), oldReport);
    if (c.problemPath == "problem.txt") {
        writeRepeated(folder.path("problem.txt"), c.problem, c.repeat);
    }
    const auto before = snapshot(folder);
    std::vector<std::string> arguments = c.options;
    for (const std::string& argument :
         {std::string("-o"), folder.path("report.txt"),
          c.problemPath.front() == '/' ? c.problemPath : folder.path(c.problemPath)}) {
        arguments.push_back(argument);
    }

    const ToolRun run = runTool(arguments, limit);

    EXPECT_EQ(run.signal, 0) << "killed by signal " << run.signal;
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(c.notSaid), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliFault, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of empty lines as large as a load takes is reported whole within 16 MiB more than a
// small solve, in either encoding: a line costs a few bytes, not an allocation of its own.
TEST(CliMemory, EmptyLinesUpToTheSizeLimitAreReportedInLittleMoreThanTheFileSize) {
#ifdef VELTRUM_ASAN
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
#else
    const rlim_t least = leastWorkingAddressSpace();
    ASSERT_NE(least, 0u) << "the tool does not run within 512 MiB";
    TempFolder folder;
    writeRepeated(folder.path("problem.txt"), "\n", static_cast<long>(maxProblemFileBytes));
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--encoding", "utf-8"}}) {
        SCOPED_TRACE(options.empty() ? "code page 932" : "utf-8");
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(),
                         {"-o", folder.path("report.txt"), folder.path("problem.txt")});
        ASSERT_EQ(runTool(arguments).status, 0);
        const std::string whole = readBytes(folder.path("report.txt"));
        EXPECT_GE(std::count(whole.begin(), whole.end(), '\n'),
                  static_cast<std::ptrdiff_t>(maxProblemFileBytes));

        writeBytes(folder.path("report.txt"), oldReport);
        const ToolRun run = runTool(arguments, least + (16 << 20));
        EXPECT_EQ(run.signal, 0) << "killed by signal " << run.signal;
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readBytes(folder.path("report.txt")), whole);
    }
#endif
}

// Under every address-space limit from well below to just above what a small solve needs, the
// tool either writes the whole report or exits with 2 and a message, leaving the old report;
// whichever allocation fails (the solve, the report's buffer, the converter), it never dies.
TEST(CliMemorySweep, EveryLimitEndsInTheWholeReportOrACleanFailure) {
#ifdef VELTRUM_ASAN
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
#else
    const rlim_t least = leastWorkingAddressSpace();
    // A margin above the least that runs the help: at the very edge the loader's own needs
    // vary with where the kernel places the libraries.
    const rlim_t started = leastWorking({"--help"}) + (64 << 10);
    ASSERT_NE(least, 0u) << "the tool does not run within 512 MiB";
    ASSERT_LE(started, least);
    TempFolder folder;
    writeBytes(folder.path("problem.txt"), sendMoreMoney);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--encoding", "utf-8"}}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(),
                         {"-o", folder.path("report.txt"), folder.path("problem.txt")});
        ASSERT_EQ(runTool(arguments).status, 0);
        const std::string whole = readBytes(folder.path("report.txt"));
        const rlim_t step = 32 << 10;
        int failures = 0;
        // From the least that starts the tool at all (below it the loader fails, which is not
        // the tool's to mend) to just above the least that does the whole job.
        for (rlim_t limit = started; limit <= least + step; limit += step) {
            SCOPED_TRACE("limit " + std::to_string(limit) + (options.empty() ? "" : " utf-8"));
            writeBytes(folder.path("report.txt"), oldReport);
            const auto before = snapshot(folder);
            const ToolRun run = runTool(arguments, limit);
            ASSERT_EQ(run.signal, 0) << "killed by signal " << run.signal << ": " << run.err;
            if (run.status == 0) {
                EXPECT_EQ(readBytes(folder.path("report.txt")), whole);
                EXPECT_EQ(folder.entryCount(), 2); // no temporary left
            } else {
                ++failures;
                EXPECT_EQ(run.status, 2);
                EXPECT_NE(run.err.find("veltrum-cli: "), std::string::npos) << run.err;
                EXPECT_EQ(snapshot(folder), before);
            }
        }
        EXPECT_GT(failures, 0) << "no limit was tight enough to fail";
    }
#endif
}

} // namespace
} // namespace veltrum
