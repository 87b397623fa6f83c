// Stopping veltrum-cli by a signal in the middle of a large report: an append is cut back to
// the old end of the file, an overwrite leaves the old file, a new file is not left half
// written, and no temporary file stays behind. The tool ends by the signal itself, so that the
// shell sees the usual status. Every signal that would end the process is handled alike; a
// file size limit (SIGXFSZ) is a write error instead. What is undone is the tool's own work
// only: a report another run wrote meanwhile to the same file stays.
//
// The signal is sent at a measured point: once one of the tool's open files (the report, its
// temporary or its nameless copy) has grown by a megabyte, of a report of some 240 MB.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace veltrum {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string oldText = "an earlier report\r\n";
constexpr off_t measuredPoint = 1 << 20;

struct InterruptCase {
    const char* name;
    int signalNumber;
    const char* option; // -a or -o
    bool existing;      // the report file is there before
    bool hardLinked;    // ... with a second name, so it is overwritten in place
};

void PrintTo(const InterruptCase& c, std::ostream* out) {
    *out << c.name;
}

// Every entry of a folder with its bytes, permissions and link count.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& item : fs::directory_iterator(folder)) {
        struct stat status {};
        lstat(item.path().c_str(), &status);
        std::ifstream in(item.path(), std::ios::binary);
        entries[item.path().filename().string()] =
            std::to_string(status.st_mode) + " " + std::to_string(status.st_nlink) + " " +
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return entries;
}

// Whether one of the process's open regular files in `folder`, other than `except`, has at
// least `bytes`. Only the folder's: the libraries open large files of their own for a moment
// (the locale archive, the converters' cache).
bool hasGrownFile(pid_t process, const fs::path& except, off_t bytes) {
    const std::string folder = except.parent_path().string() + "/";
    std::error_code error;
    for (const auto& item :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        struct stat status {};
        const std::string target = fs::read_symlink(item.path(), error).string();
        if (target.starts_with(folder) && target != except &&
            stat(item.path().c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_size >= bytes) {
            return true;
        }
    }
    return false;
}

// A folder of its own, removed with everything in it.
struct Scratch {
    Scratch() {
        std::string name = (fs::temp_directory_path() / "veltrum-interrupt-XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr) {
            path = name;
        }
    }
    ~Scratch() { fs::remove_all(path); }
    fs::path path;
};

// Starts the tool with standard input and output on /dev/null, standard error into `errors`
// (when given), no core dump, and at most `fileSize` bytes a file (when given).
pid_t startTool(const std::vector<std::string>& arguments, const fs::path& errors = {},
                rlim_t fileSize = RLIM_INFINITY) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // Every signal as a shell started from a terminal leaves it: a test run in the
        // background would otherwise hand on SIGINT and SIGQUIT ignored.
        for (int number = 1; number < NSIG; ++number) {
            signal(number, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const rlimit files{fileSize, fileSize};
        setrlimit(RLIMIT_FSIZE, &files);
        // Standard input and output are not the test's: a large file there would pass for a
        // report that has grown.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (!errors.empty()) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
        }
        std::vector<char*> argv{const_cast<char*>(VELTRUM_CLI)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        setenv("LC_ALL", "C.UTF-8", 1);
        execv(VELTRUM_CLI, argv.data());
        _exit(127);
    }
    return child;
}

// Waits until one of the process's files other than `except` has `bytes`.
bool waitUntilGrown(pid_t process, const fs::path& except, off_t bytes) {
    for (auto waited = 0ms; waited < 20s; waited += 1ms) {
        if (hasGrownFile(process, except, bytes)) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

const std::string bigProblem = "ABCDEFGHIJ 0 ABCDEFGHIJ\r\n"; // a report of some 240 MB

class Interrupt : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(Interrupt, UndoesTheUnfinishedReportAndEndsByTheSignal) {
    const InterruptCase& c = GetParam();
    const Scratch scratch;
    const fs::path& folder = scratch.path;
    const fs::path problem = folder / "problem.txt";
    std::ofstream(problem, std::ios::binary) << bigProblem;
    const fs::path report = folder / "report.txt";
    if (c.existing) {
        std::ofstream(report, std::ios::binary) << oldText;
    }
    if (c.hardLinked) {
        fs::create_hard_link(report, folder / "other-name.txt");
    }
    const auto before = snapshot(folder);

    const pid_t child = startTool({c.option, report, problem});
    ASSERT_GE(child, 0);
    const off_t grown = measuredPoint + static_cast<off_t>(c.existing ? oldText.size() : 0);
    const bool measured = waitUntilGrown(child, problem, grown);
    kill(child, c.signalNumber);
    int status = 0;
    waitpid(child, &status, 0);

    EXPECT_TRUE(measured) << "the report never reached the measured point";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signalNumber);
    EXPECT_EQ(snapshot(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Interrupt,
    ::testing::Values(InterruptCase{"AppendOnTerm", SIGTERM, "-a", true, false},
                      InterruptCase{"AppendOnInt", SIGINT, "-a", true, false},
                      InterruptCase{"AppendToNewFileOnHup", SIGHUP, "-a", false, false},
                      InterruptCase{"OverwriteOnTerm", SIGTERM, "-o", true, false},
                      InterruptCase{"OverwriteNewFileOnInt", SIGINT, "-o", false, false},
                      InterruptCase{"OverwriteHardLinkedOnHup", SIGHUP, "-o", true, true},
                      // The signals a user, a timer or a script may send besides those three.
                      InterruptCase{"AppendOnQuit", SIGQUIT, "-a", true, false},
                      InterruptCase{"OverwriteOnUsr1", SIGUSR1, "-o", true, false},
                      InterruptCase{"OverwriteNewFileOnAlrm", SIGALRM, "-o", false, false},
                      InterruptCase{"OverwriteOnPipe", SIGPIPE, "-o", true, false},
                      InterruptCase{"AppendOnRealTime", SIGRTMIN + 1, "-a", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file size limit below the report's size fails the write with EFBIG, as a full disk would:
// a message and status 2, every file as it was, nothing left behind.
TEST(FileSizeLimit, IsAWriteErrorThatLeavesEveryFile) {
    for (const char* option : {"-o", "-a"}) {
        SCOPED_TRACE(option);
        const Scratch scratch;
        const fs::path problem = scratch.path / "problem.txt";
        std::ofstream(problem, std::ios::binary) << bigProblem;
        const fs::path report = scratch.path / "report.txt";
        std::ofstream(report, std::ios::binary) << oldText;
        const fs::path errors =
            fs::temp_directory_path() / ("veltrum-fsize-" + std::to_string(getpid()) + ".txt");
        const auto before = snapshot(scratch.path);

        const pid_t child = startTool({option, report, problem}, errors, 1 << 20);
        int status = 0;
        waitpid(child, &status, 0);

        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(errors, std::ios::binary);
        const std::string said(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(said.find("(File too large)"), std::string::npos) << said;
        EXPECT_TRUE(snapshot(scratch.path) == before) << "a file changed or was left behind";
        fs::remove(errors);
    }
}

// Run A writes a large report; meanwhile run B writes a small one to the same file and ends;
// then A is interrupted. A undoes only its own work: B's report stays whole.
struct NeighbourCase {
    const char* name;
    const char* option;
    bool existing;   // the report file is there before A starts
    bool partlyKept; // A's unfinished bytes stay beside B's, and A says so
};

void PrintTo(const NeighbourCase& c, std::ostream* out) {
    *out << c.name;
}

class InterruptBesideAnotherRun : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(InterruptBesideAnotherRun, LeavesTheOtherRunsReport) {
    const NeighbourCase& c = GetParam();
    const Scratch scratch;
    const fs::path problem = scratch.path / "problem.txt";
    std::ofstream(problem, std::ios::binary) << bigProblem;
    const fs::path small = scratch.path / "small.txt";
    std::ofstream(small, std::ios::binary) << "SEND\r\nMORE\r\nMONEY\r\n";
    const fs::path report = scratch.path / "report.txt";
    if (c.existing) {
        std::ofstream(report, std::ios::binary) << oldText;
    }
    const fs::path errors = scratch.path / "a-errors.txt";

    const pid_t a = startTool({c.option, report, problem}, errors);
    ASSERT_GE(a, 0);
    const bool measured = waitUntilGrown(a, problem, measuredPoint);
    // A is held while B runs, so that B's report lands in the middle of A's work.
    kill(a, SIGSTOP);
    int status = 0;
    const pid_t b = startTool({c.option, report, small});
    waitpid(b, &status, 0);
    const bool bWrote = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream bReport(report, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(bReport), {});
    kill(a, SIGINT);
    kill(a, SIGCONT);
    waitpid(a, &status, 0);
    ASSERT_TRUE(bWrote) << "run B failed";

    EXPECT_TRUE(measured) << "the report never reached the measured point";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    ASSERT_TRUE(fs::exists(report)) << "run B's report was removed";
    std::ifstream in(report, std::ios::binary);
    const std::string after(std::istreambuf_iterator<char>(in), {});
    const std::size_t bStart = written.rfind("-------- Veltrum --------");
    ASSERT_NE(bStart, std::string::npos);
    const std::string bText = written.substr(bStart, written.find("SEND", bStart) + 200 - bStart);
    EXPECT_NE(after.find(bText), std::string::npos) << "run B's report is gone";
    std::ifstream aErrors(errors, std::ios::binary);
    const std::string said(std::istreambuf_iterator<char>(aErrors), {});
    if (c.partlyKept) {
        EXPECT_TRUE(after.starts_with(oldText));
        EXPECT_NE(said.find(report.string() + ": "), std::string::npos) << said;
    } else {
        EXPECT_TRUE(after == written)
            << after.size() << " bytes where run B wrote " << written.size();
    }
}

INSTANTIATE_TEST_SUITE_P(SameFile, InterruptBesideAnotherRun,
                         ::testing::Values(NeighbourCase{"AppendAfterAnAppend", "-a", true, true},
                                           NeighbourCase{"OverwriteOfANewFile", "-o", false,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Run A writes a new report file; meanwhile run B replaces that file with its own report; then
// A ends its report. A's text has lost its name: A says so and fails, and B's report stays.
TEST(ReportBesideAnotherRun, NewFileReplacedMeanwhileIsAFailureThatLeavesTheOtherReport) {
    const Scratch scratch;
    const fs::path problem = scratch.path / "problem.txt";
    std::ofstream(problem, std::ios::binary) << bigProblem;
    const fs::path small = scratch.path / "small.txt";
    std::ofstream(small, std::ios::binary) << "SEND\r\nMORE\r\nMONEY\r\n";
    const fs::path report = scratch.path / "report.txt";
    const fs::path errors = scratch.path / "a-errors.txt";

    const pid_t a = startTool({"-o", report, problem}, errors);
    ASSERT_GE(a, 0);
    const bool measured = waitUntilGrown(a, problem, measuredPoint);
    kill(a, SIGSTOP);
    int status = 0;
    const pid_t b = startTool({"-o", report, small});
    waitpid(b, &status, 0);
    const bool bWrote = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream bReport(report, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(bReport), {});
    kill(a, SIGCONT);
    waitpid(a, &status, 0);

    EXPECT_TRUE(measured) << "the report never reached the measured point";
    ASSERT_TRUE(bWrote) << "run B failed";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream aErrors(errors, std::ios::binary);
    const std::string said(std::istreambuf_iterator<char>(aErrors), {});
    EXPECT_NE(said.find("ほかのプログラムに置き換えられました"), std::string::npos) << said;
    std::ifstream in(report, std::ios::binary);
    const std::string after(std::istreambuf_iterator<char>(in), {});
    // Compared as a flag: a failure must not print hundreds of megabytes.
    EXPECT_TRUE(after == written) << after.size() << " bytes where run B wrote " << written.size();
    EXPECT_LT(written.size(), 4096u);
}

} // namespace
} // namespace veltrum
