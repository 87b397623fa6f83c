// Saving a problem, writing a report and loading a problem when the file system says no: a
// full device, a missing or read-only folder, a read-only file, a folder where a file should
// be, a disk that fills up half-way, a file that cannot be read. Each command must show its
// message, return false, and leave every file that was there exactly as it was.
//
// Each command runs in a child process. Root ignores permission bits, so when the tests run
// as root the child gives up its privileges first (to the user "nobody") and meets the
// permissions as any user would. A full disk is made with RLIMIT_FSIZE, which fails a write
// past the limit with EFBIG just as a full disk fails it with ENOSPC.
#include "childprocess.h"
#include "commands/problemfilecommands.h"
#include "commands/reportcommand.h"
#include "commands/solvecommand.h"
#include "commands/windowcommands.h"
#include "files/problemfile.h"
#include "files/resultreport.h"
#include "tests/support/fakewindow.h"
#include "tests/support/sjis.h"
#include "text/messages.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <map>
#include <sys/resource.h>

namespace veltrum {
namespace {

namespace fs = std::filesystem;
using testing::FakeWindow;
using testing::sjis;
using Lines = std::vector<std::string>;

constexpr uid_t nobody = 65534;

void writeFile(const fs::path& path, std::string_view bytes, fs::perms perms) {
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, perms);
}

// A scratch folder with one of everything:
//   existing.txt   a writable file        readonly.txt  a read-only file
//   locked/        a read-only folder, holding kept.txt
//   folder/        a writable folder, holding inner.txt
//   unreadable.txt a file no one may read
class Sandbox {
public:
    Sandbox() {
        std::string name = (fs::temp_directory_path() / "veltrum-iofault-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_root = name;
        fs::permissions(m_root, fs::perms::all); // reachable after giving up root
        writeFile(m_root / "existing.txt", existingText, fs::perms(0666));
        writeFile(m_root / "readonly.txt", "kept as it is\r\n", fs::perms(0444));
        fs::create_directory(m_root / "locked");
        writeFile(m_root / "locked/kept.txt", "A B C\r\n", fs::perms(0644));
        fs::permissions(m_root / "locked", fs::perms(0555));
        fs::create_directory(m_root / "folder");
        fs::permissions(m_root / "folder", fs::perms::all);
        writeFile(m_root / "folder/inner.txt", "X Y Z\r\n", fs::perms(0666));
        writeFile(m_root / "unreadable.txt", "SEND MORE MONEY\r\n", fs::perms::none);
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::permissions(m_root / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(m_root, ignored);
    }

    std::string path(const char* relative) const { return (m_root / relative).string(); }

    // Every entry below the folder with its kind, permissions and bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            std::string description =
                std::to_string(static_cast<int>(entry.status().type())) + " " +
                std::to_string(static_cast<unsigned>(entry.status().permissions())) + " ";
            if (entry.is_regular_file()) {
                std::ifstream file(entry.path(), std::ios::binary);
                description += file ? std::string(std::istreambuf_iterator<char>(file), {})
                                    : std::string("(not readable)");
            }
            entries[fs::relative(entry.path(), m_root).string()] = description;
        }
        return entries;
    }

    static constexpr std::string_view existingText = "old text\r\nA B C\r\n";

private:
    fs::path m_root;
};

// What a command did, as the child saw it.
struct Outcome {
    bool returned = false;
    Lines messages;
    Lines memo1;
    Lines memo5;
    bool button10 = false;
    bool focusMoved = false;
};

std::string encode(const Outcome& o) {
    std::string text = std::string(o.returned ? "1" : "0") + (o.button10 ? "1" : "0") +
                       (o.focusMoved ? "1" : "0") + "\n";
    for (const Lines* lines : {&o.messages, &o.memo1, &o.memo5}) {
        text += std::to_string(lines->size()) + "\n";
        for (const std::string& line : *lines) {
            text += line + "\n";
        }
    }
    return text;
}

Outcome decode(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    Outcome o;
    o.returned = line.at(0) == '1';
    o.button10 = line.at(1) == '1';
    o.focusMoved = line.at(2) == '1';
    for (Lines* lines : {&o.messages, &o.memo1, &o.memo5}) {
        std::getline(in, line);
        for (int n = std::stoi(line); n > 0; --n) {
            std::getline(in, line);
            lines->push_back(line);
        }
    }
    return o;
}

struct Limits {
    bool dropRoot = true;
    long long fileSizeLimit = -1; // RLIMIT_FSIZE in bytes, or none
};

// Runs one command in a child on a window that has just solved SEND MORE MONEY, with an
// annotation; the dialog answers `path`.
std::optional<Outcome> runCommand(const std::function<bool(SolverState&, FakeWindow&)>& command,
                                  const std::string& path, Limits limits, std::string& why) {
    const auto text = testing::runInChild(
        [&]() -> std::string {
            SolverState state;
            FakeWindow window;
            FormCreate(state, window);
            window.memoLines(Memo::Memo1) = {"SEND", "MORE", "MONEY"};
            window.memoLines(Memo::Memo5) = {"#a note that makes the saved problem long enough"};
            Button1Click(state, window);
            window.focused.reset();
            window.dialogAnswers.push_back(path);

            if (limits.dropRoot && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
                return "cannot give up root";
            }
            if (limits.fileSizeLimit >= 0) {
                std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
                const rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit), RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            Outcome outcome;
            outcome.returned = command(state, window);
            outcome.messages = window.messages;
            outcome.memo1 = window.memoLines(Memo::Memo1);
            outcome.memo5 = window.memoLines(Memo::Memo5);
            outcome.button10 = window.enabled(Button::Button10);
            outcome.focusMoved = window.focused.has_value();
            return encode(outcome);
        },
        why);
    if (!text) {
        return std::nullopt;
    }
    if (*text == "cannot give up root") {
        why = *text;
        return std::nullopt;
    }
    return decode(*text);
}

// ---- Writing: saving a problem and writing a report ----

enum class Command { SaveProblem, AppendReport, OverwriteReport };
enum class Target {
    DevFull,
    MissingFolder,
    ReadOnlyFolder,
    ReadOnlyFile,
    FolderInstead,
    DiskFillsUp,
    WritableFile // the control: here the command must succeed
};

const char* name(Command c) {
    switch (c) {
    case Command::SaveProblem:
        return "SaveProblem";
    case Command::AppendReport:
        return "AppendReport";
    case Command::OverwriteReport:
        return "OverwriteReport";
    }
    return "";
}
const char* name(Target t) {
    switch (t) {
    case Target::DevFull:
        return "DevFull";
    case Target::MissingFolder:
        return "MissingFolder";
    case Target::ReadOnlyFolder:
        return "ReadOnlyFolder";
    case Target::ReadOnlyFile:
        return "ReadOnlyFile";
    case Target::FolderInstead:
        return "FolderInstead";
    case Target::DiskFillsUp:
        return "DiskFillsUp";
    case Target::WritableFile:
        return "WritableFile";
    }
    return "";
}

class WriteFault : public ::testing::TestWithParam<std::tuple<Command, Target>> {
protected:
    Sandbox sandbox;
};

TEST_P(WriteFault, ShowsTheMessageFailsAndKeepsEveryFile) {
    const auto [command, target] = GetParam();
    const std::map<Target, std::string> paths{
        {Target::DevFull, "/dev/full"},
        {Target::MissingFolder, sandbox.path("missing/out.txt")},
        {Target::ReadOnlyFolder, sandbox.path("locked/new.txt")},
        {Target::ReadOnlyFile, sandbox.path("readonly.txt")},
        {Target::FolderInstead, sandbox.path("folder")},
        {Target::DiskFillsUp, sandbox.path("existing.txt")},
        {Target::WritableFile, sandbox.path("existing.txt")}};
    Limits limits;
    if (target == Target::DiskFillsUp) {
        // Room for a few more bytes than the file has: every command writes more than that.
        limits.fileSizeLimit = static_cast<long long>(Sandbox::existingText.size()) + 8;
    }
    const auto run = [command](SolverState& state, FakeWindow& window) {
        window.selectOutputMode(command == Command::AppendReport ? WriteMode::Append
                                                                 : WriteMode::Overwrite);
        return command == Command::SaveProblem ? Button9Click(window)
                                               : Button10Click(state, window);
    };

    const auto before = sandbox.snapshot();
    std::string why;
    const std::optional<Outcome> outcome = runCommand(run, paths.at(target), limits, why);
    if (!outcome && why == "cannot give up root") {
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user, so "
                        "permission bits cannot be tested";
    }
    ASSERT_TRUE(outcome) << why;
    const auto after = sandbox.snapshot();

    if (target == Target::WritableFile) {
        EXPECT_TRUE(outcome->returned);
        EXPECT_TRUE(outcome->messages.empty());
        const std::string written = after.at("existing.txt");
        EXPECT_NE(written, before.at("existing.txt"));
        const bool keepsOldText = written.find(Sandbox::existingText) != std::string::npos;
        EXPECT_EQ(keepsOldText, command == Command::AppendReport);
        auto rest = after;
        rest.erase("existing.txt");
        auto restBefore = before;
        restBefore.erase("existing.txt");
        EXPECT_EQ(rest, restBefore); // no temporary left behind
        return;
    }
    const bool opens = target == Target::DevFull || target == Target::DiskFillsUp;
    EXPECT_FALSE(outcome->returned);
    EXPECT_EQ(outcome->messages,
              Lines{std::string(opens ? text::cannotWriteOutput : text::cannotOpenOutput)});
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(sandbox.path("missing")));
    // The command changes nothing in the window, failure or not.
    EXPECT_EQ(outcome->memo1, (Lines{"SEND", "MORE", "MONEY"}));
    EXPECT_TRUE(outcome->button10);
}

INSTANTIATE_TEST_SUITE_P(
    AllTargets, WriteFault,
    ::testing::Combine(
        ::testing::Values(Command::SaveProblem, Command::AppendReport, Command::OverwriteReport),
        ::testing::Values(Target::DevFull, Target::MissingFolder, Target::ReadOnlyFolder,
                          Target::ReadOnlyFile, Target::FolderInstead, Target::DiskFillsUp,
                          Target::WritableFile)),
    [](const auto& info) {
        return std::string(name(std::get<0>(info.param))) + "To" + name(std::get<1>(info.param));
    });

// ---- Saving what a load would not give back ----

struct RefusalCase {
    const char* name;
    Lines annotations; // Memo5
    Lines problem;     // Memo1
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string line127(127, 'x');

const RefusalCase refusalCases[] = {
    {"AnnotationLineTooLong",
     {"#fine", line127},
     {"SEND", "MORE", "MONEY"},
     sjis("保存できません: 注釈の 2 行目が 126 バイトを超えています")},
    {"ProblemLineTooLong",
     {},
     {"SEND", "MORE", "MONEY " + std::string(121, 'Y')},
     sjis("保存できません: 問題の 3 行目が 126 バイトを超えています")},
    {"Byte26WouldEndTheFile",
     {"#note"},
     {"SEND", "MO\x1ARE", "MONEY"},
     sjis("保存できません: 問題の 2 行目に読み込めない制御文字 (CR、LF か 0x1A) があります")},
    {"CarriageReturnWouldBeDropped",
     {"#a\rb"},
     {"SEND"},
     sjis("保存できません: 注釈の 1 行目に読み込めない制御文字 (CR、LF か 0x1A) があります")},
    {"FileOverTheLoadLimit",
     Lines(9000, "#" + std::string(120, 'n')),
     {"SEND", "MORE", "MONEY"},
     sjis("保存できません: ファイルが大きすぎます (1048576 バイトまで)")},
};

class SaveRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    Sandbox sandbox;
};

TEST_P(SaveRefusal, NamesTheLineAndWritesNothing) {
    const RefusalCase& c = GetParam();
    for (const char* target : {"existing.txt", "new.txt"}) {
        SCOPED_TRACE(target);
        const auto before = sandbox.snapshot();
        std::string why;
        const std::optional<Outcome> outcome = runCommand(
            [&c](SolverState&, FakeWindow& window) {
                window.memoLines(Memo::Memo5) = c.annotations;
                window.memoLines(Memo::Memo1) = c.problem;
                return Button9Click(window);
            },
            sandbox.path(target), Limits{.dropRoot = false}, why);
        ASSERT_TRUE(outcome) << why;
        EXPECT_FALSE(outcome->returned);
        EXPECT_EQ(outcome->messages, Lines{c.message});
        EXPECT_EQ(sandbox.snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(MemoLines, SaveRefusal, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Loading ----

struct LoadCase {
    const char* name;
    const char* path;    // below the sandbox, or absolute
    bool opens;          // the file opens, and reading it then fails
    bool asRoot = false; // keep root's privileges (no permission bits are involved)
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadFault : public ::testing::TestWithParam<LoadCase> {
protected:
    Sandbox sandbox;
};

TEST_P(LoadFault, ShowsTheMessageFailsAndKeepsEveryFile) {
    const LoadCase& c = GetParam();
    const std::string path = c.path[0] == '/' ? c.path : sandbox.path(c.path);
    const auto before = sandbox.snapshot();
    std::string why;
    const std::optional<Outcome> outcome = runCommand(
        [](SolverState& state, FakeWindow& window) { return Button8Click(state, window); }, path,
        Limits{.dropRoot = !c.asRoot}, why);
    if (!outcome && why == "cannot give up root") {
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user, so "
                        "permission bits cannot be tested";
    }
    ASSERT_TRUE(outcome) << why;
    EXPECT_FALSE(outcome->returned);
    EXPECT_EQ(sandbox.snapshot(), before);
    // Button10, the focus and the scroll positions are only touched after a whole load.
    EXPECT_TRUE(outcome->button10);
    EXPECT_FALSE(outcome->focusMoved);
    EXPECT_EQ(outcome->messages,
              Lines{std::string(c.opens ? text::cannotReadInput : text::cannotOpenInput)});
    // A load that did not read its file whole leaves what was typed.
    EXPECT_EQ(outcome->memo1, (Lines{"SEND", "MORE", "MONEY"}));
    EXPECT_EQ(outcome->memo5.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    AllSources, LoadFault,
    ::testing::Values(LoadCase{"Folder", "folder", true},
                      LoadCase{"Unreadable", "unreadable.txt", false},
                      LoadCase{"Missing", "missing.txt", false},
                      LoadCase{"BelowAFile", "existing.txt/problem.txt", false},
                      // Opens, but reading at offset 0 (an unmapped address) fails with EIO.
                      LoadCase{"ReadFailsAfterOpen", "/proc/self/mem", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veltrum
