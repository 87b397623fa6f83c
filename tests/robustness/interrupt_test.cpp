// Stopping veltrum-cli by a signal in the middle of a large report: an append is cut back to
// the old end of the file, an overwrite leaves the old file, a new file is not left half
// written, and no temporary file stays behind. The tool ends by the signal itself, so that the
// shell sees the usual status.
//
// The signal is sent at a measured point: once one of the tool's open files (the report, its
// temporary or its nameless copy) has grown by a megabyte, of a report of some 240 MB.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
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

// Whether one of the process's open regular files, other than `except`, has at least `bytes`.
bool hasGrownFile(pid_t process, const fs::path& except, off_t bytes) {
    std::error_code error;
    for (const auto& item :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        struct stat status {};
        if (stat(item.path().c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_size >= bytes && fs::read_symlink(item.path(), error) != except) {
            return true;
        }
    }
    return false;
}

class Interrupt : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(Interrupt, UndoesTheUnfinishedReportAndEndsByTheSignal) {
    const InterruptCase& c = GetParam();
    std::string name = (fs::temp_directory_path() / "veltrum-interrupt-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    const fs::path folder = name;
    const fs::path problem = folder / "problem.txt";
    std::ofstream(problem, std::ios::binary) << "ABCDEFGHIJ 0 ABCDEFGHIJ\r\n";
    const fs::path report = folder / "report.txt";
    if (c.existing) {
        std::ofstream(report, std::ios::binary) << oldText;
    }
    if (c.hardLinked) {
        fs::create_hard_link(report, folder / "other-name.txt");
    }
    const auto before = snapshot(folder);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(VELTRUM_CLI, VELTRUM_CLI, c.option, report.c_str(), problem.c_str(), nullptr);
        _exit(127);
    }
    const off_t grown = measuredPoint + static_cast<off_t>(c.existing ? oldText.size() : 0);
    bool measured = false;
    for (auto waited = 0ms; waited < 20s && !measured; waited += 1ms) {
        measured = hasGrownFile(child, problem, grown);
        if (!measured) {
            std::this_thread::sleep_for(1ms);
        }
    }
    kill(child, c.signalNumber);
    int status = 0;
    waitpid(child, &status, 0);

    EXPECT_TRUE(measured) << "the report never reached the measured point";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signalNumber);
    EXPECT_EQ(snapshot(folder), before);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Interrupt,
    ::testing::Values(InterruptCase{"AppendOnTerm", SIGTERM, "-a", true, false},
                      InterruptCase{"AppendOnInt", SIGINT, "-a", true, false},
                      InterruptCase{"AppendToNewFileOnHup", SIGHUP, "-a", false, false},
                      InterruptCase{"OverwriteOnTerm", SIGTERM, "-o", true, false},
                      InterruptCase{"OverwriteNewFileOnInt", SIGINT, "-o", false, false},
                      InterruptCase{"OverwriteHardLinkedOnHup", SIGHUP, "-o", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veltrum
