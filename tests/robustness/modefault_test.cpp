// veltrum-cli's modes on inputs and files that must end loudly: endless input, a missing file,
// an empty or unfit word list, a folder of problem files that holds names already or links
// out of it, a report that would replace its own problem, a count cut short by its limit.
// Each case names the exit status and a part of standard error; unless it says otherwise,
// every file and link in the folder is left exactly as it was.
//
// The tool runs in a child process, in the C locale, its standard streams in files outside
// the folder. Where a case shows that memory stays bounded it runs under RLIMIT_AS, at the
// least address space that solves SEND MORE MONEY plus the headroom it allows.
#include "childprocess.h"
#include "tests/support/sanitizer.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sched.h>
#include <sys/mount.h>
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

struct Outcome {
    int status = -1; // exit status, or -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs the tool in `folder` with `arguments`, standard input from `input` (or /dev/null),
// under an address-space limit when `addressSpace` is not 0.
Outcome runTool(const fs::path& folder, const std::vector<std::string>& arguments,
                const std::string& input = "/dev/null", rlim_t addressSpace = 0) {
    const TempFolder streams;
    const std::string out = streams.path("out");
    const std::string err = streams.path("err");
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        dup2(in, STDIN_FILENO);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        if (chdir(folder.c_str()) != 0) {
            _exit(127);
        }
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
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    outcome.out = readBytes(out);
    outcome.err = readBytes(err);
    return outcome;
}

// Every entry below the folder: a file's bytes, a link's target, a folder as such.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(item.path(), folder).string();
        if (item.is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(item.path()).string();
        } else if (item.is_directory()) {
            entries[name] = "folder";
        } else {
            struct stat status {};
            lstat(item.path().c_str(), &status);
            entries[name] = std::to_string(status.st_nlink) + " " + readBytes(item.path());
        }
    }
    return entries;
}

#ifndef VELTRUM_ASAN
// The least address space (to 64 KiB) in which the tool solves SEND MORE MONEY.
rlim_t leastWorkingAddressSpace() {
    static const rlim_t least = [] {
        const TempFolder folder;
        writeBytes(folder.path("p.txt"), "SEND\r\nMORE\r\nMONEY\r\n");
        const auto works = [&](rlim_t limit) {
            return runTool(folder.path(""), {"p.txt"}, "/dev/null", limit).status == 0;
        };
        rlim_t low = 1 << 20;
        rlim_t high = 512 << 20;
        if (works(low) || !works(high)) {
            return rlim_t{0};
        }
        while (high - low > (64 << 10)) {
            const rlim_t middle = low + (high - low) / 2;
            (works(middle) ? high : low) = middle;
        }
        return high;
    }();
    return least;
}
#endif

void writeRepeated(const fs::path& path, const std::string& bytes, long count) {
    std::ofstream file(path, std::ios::binary);
    for (long i = 0; i < count; ++i) {
        file << bytes;
    }
}

const std::string sendMoreMoney = "SEND\r\nMORE\r\nMONEY\r\n";
// 31 words from which puzzles of two addends are found.
const std::string words = "aged\nammo\narson\naxons\nbat\nbest\nblood\nbores\nbudge\ncage\ncedes\n"
                          "cites\ncod\ncosts\ncruet\ndamps\nderby\ndodos\ndress\ndyed\nemery\n"
                          "expel\nfeet\nfits\nfob\nfrog\ngangs\ngirth\ngore\nguff\nharks\n";

struct ModeCase {
    const char* name;
    std::function<void(const fs::path&)> setup; // makes the folder's files
    std::vector<std::string> arguments;         // run in the folder
    int status = 2;
    std::string message;                    // part of standard error (UTF-8), or "" for none
    std::string input = "/dev/null";        // standard input, a path in the folder or absolute
    std::string out;                        // standard output, whole
    bool anyOut = false;                    // ... or anything
    bool folderKept = true;                 // every entry of the folder as it was
    rlim_t headroom = 0;                    // memory above the least working, or 0 for no limit
    std::string notSaid = "std::bad_alloc"; // must not be on standard error
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

const auto withProblem = [](const fs::path& folder) {
    writeBytes(folder / "p.txt", sendMoreMoney);
};
const auto withWords = [](const fs::path& folder) {
    writeBytes(folder / "words.txt", words);
    fs::create_directory(folder / "puzzles");
};
// Another folder's file, reached from puzzles/ by a link.
const auto withLinkOut = [](const fs::path& folder) {
    withWords(folder);
    fs::create_directory(folder / "other");
    writeBytes(folder / "other/important.txt", "keep me\n");
    fs::create_symlink("../other/important.txt", folder / "puzzles/000001.txt");
};

const ModeCase modeCases[] = {
    // A report never takes the place of the problem it reports on, by whatever name.
    {.name = "ReportOverTheProblemFile",
     .setup = withProblem,
     .arguments = {"-o", "p.txt", "p.txt"},
     .message = "出力ファイルが入力ファイルと同じです"},
    {.name = "ReportAppendedToTheProblemFile",
     .setup = withProblem,
     .arguments = {"-a", "./p.txt", "p.txt"},
     .message = "出力ファイルが入力ファイルと同じです"},
    {.name = "ReportOverAHardLinkOfTheProblem",
     .setup =
         [](const fs::path& folder) {
             withProblem(folder);
             fs::create_hard_link(folder / "p.txt", folder / "link.txt");
         },
     .arguments = {"-o", "link.txt", "p.txt"},
     .message = "出力ファイルが入力ファイルと同じです"},
    {.name = "ReportOverTheProblemOnStandardInput",
     .setup = withProblem,
     .arguments = {"-o", "p.txt", "-"},
     .message = "出力ファイルが入力ファイルと同じです",
     .input = "p.txt"},
    // The system's reason for a file that cannot be opened, not what a conversion left.
    {.name = "EquationFileMissing",
     .arguments = {"--equations", "no-such-file.txt"},
     .message = "入力ファイルを開けません (No such file or directory)"},
    // Endless or oversized input is refused at a stated size, in bounded memory.
    {.name = "EquationsFromEndlessZeros",
     .arguments = {"--equations", "/dev/zero"},
     .message = "入力ファイルが大きすぎます (1048576 バイトまで)",
     .headroom = 32 << 20},
    {.name = "EquationsPipedWithoutEnd",
     .setup =
         [](const fs::path& folder) { writeRepeated(folder / "e.txt", "A + B = C\n", 200'000); },
     .arguments = {"--equations", "-"},
     .message = "入力ファイルが大きすぎます (1048576 バイトまで)",
     .input = "e.txt",
     .headroom = 32 << 20},
    {.name = "WordsFromEndlessZeros",
     .arguments = {"generate", "--words", "/dev/zero"},
     .message = "/dev/zero: the word list is larger than 64 MiB",
     .headroom = 192 << 20},
    // Whatever allocation fails, the program's own message.
    {.name = "WordsBeyondTheMemoryLimit",
     .setup =
         [](const fs::path& folder) { writeRepeated(folder / "w.txt", "abcdefg\n", 5'000'000); },
     .arguments = {"generate", "--words", "w.txt"},
     .message = "メモリが足りません。",
     .headroom = 16 << 20},
    // Word lists that cannot serve say so.
    {.name = "WordsFromAFolder",
     .setup = withWords,
     .arguments = {"generate", "--words", "puzzles"},
     .message = "puzzles: cannot read the word list (Is a directory)"},
    {.name = "WordsFromAnEmptyFile",
     .arguments = {"generate", "--words", "/dev/null"},
     .message = "/dev/null: the word list holds no words"},
    // A stray line of code page 932 in a UTF-8 list is named; the list is still UTF-8.
    {.name = "Utf8WordsWithACodePage932Line",
     .setup =
         [](const fs::path& folder) {
             writeBytes(folder / "w.txt", "caf\xC3\xA9\n" + sjis("さくら") + "\n" + words);
         },
     .arguments = {"generate", "--words", "w.txt", "--max", "1"},
     .status = 0,
     .message = "w.txt: line 2 not UTF-8, skipped (the file is read as UTF-8)",
     .anyOut = true},
    // Problem files are made new: a taken name ends the run, a link is never followed.
    {.name = "ProblemFileNameTaken",
     .setup =
         [](const fs::path& folder) {
             withWords(folder);
             writeBytes(folder / "puzzles/000001.txt", "my own notes\n");
         },
     .arguments = {"generate", "--words", "words.txt", "--problem-files", "puzzles"},
     .message = "puzzles/000001.txt: the name is taken already"},
    {.name = "ProblemFileLinkOutOfTheFolder",
     .setup = withLinkOut,
     .arguments = {"generate", "--words", "words.txt", "--problem-files", "puzzles"},
     .message = "puzzles/000001.txt: the name is taken already"},
    {.name = "ProblemFileDanglingLink",
     .setup =
         [](const fs::path& folder) {
             withWords(folder);
             fs::create_directory(folder / "elsewhere");
             fs::create_symlink("../elsewhere/new.txt", folder / "puzzles/000001.txt");
         },
     .arguments = {"generate", "--words", "words.txt", "--problem-files", "puzzles"},
     .message = "puzzles/000001.txt: the name is taken already"},
    {.name = "ProblemFilesOfAnEarlierRun",
     .setup =
         [](const fs::path& folder) {
             withWords(folder);
             runTool(folder, {"generate", "--words", "words.txt", "--max", "2", "--seed", "1",
                              "--problem-files", "puzzles"});
         },
     .arguments = {"generate", "--words", "words.txt", "--problem-files", "puzzles"},
     .message = "puzzles/000001.txt: the name is taken already"},
    {.name = "ProblemFilesIntoAnEmptyName",
     .setup = withWords,
     .arguments = {"generate", "--words", "words.txt", "--problem-files", ""},
     .message = "option --problem-files: a folder, not ''"},
    // A count that its limit stopped says so beside the number.
    {.name = "CountStoppedAtTheLimit",
     .arguments = {"-e", "X + X = YZ", "--base", "16", "--count", "--limit", "3"},
     .status = 0,
     .message = "解が多いため、最初の3個で打ち切りました。",
     .out = "3\n"},
};

class ModeFault : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeFault, EndsAsItSaysAndLeavesTheFolder) {
    const ModeCase& c = GetParam();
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
    const TempFolder scratch;
    const fs::path folder = scratch.path("");
    if (c.setup) {
        c.setup(folder);
    }
    const auto before = snapshot(folder);
    const std::string input = c.input.front() == '/' ? c.input : (folder / c.input).string();

    const Outcome run = runTool(folder, c.arguments, input, limit);

    EXPECT_EQ(run.signal, 0) << "killed by signal " << run.signal;
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.message.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.err.find(c.notSaid), std::string::npos) << run.err;
    if (c.anyOut) {
        EXPECT_NE(run.out, "");
    } else {
        EXPECT_EQ(run.out, c.out);
    }
    if (c.folderKept) {
        EXPECT_EQ(snapshot(folder), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ModeFault, ::testing::ValuesIn(modeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// -o over a file that must keep what it is (a second name, another owner) on a disk with room
// for the new report once but not twice: the text is collected aside first, and the copy over
// the old text is refused before it starts, so that both names keep the old text whole.
TEST(NearlyFullDisk, OverwriteThatMustKeepTheFileRefusesBeforeTouchingIt) {
    const TempFolder scratch;
    const fs::path disk = scratch.path("disk");
    fs::create_directory(disk);
    const std::string oldText = "the old report text\n"; // 20 bytes
    for (const bool hardLinked : {true, false}) {
        SCOPED_TRACE(hardLinked ? "a second name" : "another owner");
        std::string why;
        // A small tmpfs of the child's own, mounted where no one else sees it.
        const std::optional<std::string> result = testing::runInChild(
            [&]() -> std::string {
                if (unshare(CLONE_NEWNS) != 0 ||
                    mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
                    return "skip";
                }
                // A report of 45,845 bytes: room for it once, beside 4 KiB of the old text.
                writeBytes((disk / "p.txt").string(), "ABC\r\nDEF\r\nGHI\r\n");
                writeBytes((disk / "r.txt").string(), oldText);
                if (hardLinked) {
                    fs::create_hard_link(disk / "r.txt", disk / "r-link.txt");
                } else if (chown((disk / "r.txt").c_str(), 65534, 65534) != 0) {
                    return "skip";
                }
                const Outcome run = runTool(disk, {"-o", "r.txt", "p.txt"});
                return std::to_string(run.status) + "\n" + run.err + "\n" +
                       readBytes((disk / "r.txt").string()) + "|" +
                       (hardLinked ? readBytes((disk / "r-link.txt").string()) : oldText);
            },
            why);
        ASSERT_TRUE(result) << why;
        if (*result == "skip") {
            GTEST_SKIP() << "cannot mount a file system of the test's own (needs root)";
        }
        EXPECT_TRUE(result->starts_with("2\n")) << *result;
        EXPECT_NE(result->find("(No space left on device)"), std::string::npos) << *result;
        EXPECT_TRUE(result->ends_with("\n" + oldText + "|" + oldText)) << *result;
    }
}

} // namespace
} // namespace veltrum
