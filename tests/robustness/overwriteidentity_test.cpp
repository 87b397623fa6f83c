// Overwriting or appending to a file that a rename would change, or that names something
// other than a plain file: hard links, a file of another owner, a folder that takes no new
// files, a sticky folder, a name with no room for a temporary's tail, symbolic links (a loop,
// one the kernel refuses to follow), and paths that name an open descriptor.
//
// Each write runs in a child as the user "nobody" (when the tests run as root), so that the
// owners and permissions are those a user meets. After each case every entry of the folder is
// compared with what it was: its bytes (old, or the new text whole), owner, permissions, link
// count and inode, and that no other entry (a temporary) is left.
#include "childprocess.h"
#include "files/safewrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <sys/stat.h>

// The case table names only the fields a case needs; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace veltrum {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr uid_t stranger = 4321; // owns what neither root nor nobody owns
const std::string oldText = "old text\r\n";
const std::string newText = "new text, longer than the old one\r\n";

struct Entry {
    std::string kind; // "file", "link -> target", "folder"
    std::string bytes;
    uid_t owner = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    ino_t inode = 0;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.kind << " owner " << e.owner << " mode " << std::oct << e.mode << std::dec
               << " links " << e.links << " inode " << e.inode << " bytes '" << e.bytes << "'";
}

// A scratch folder, open to everyone, whose entries the cases make as root.
class Scene {
public:
    Scene() {
        std::string name = (fs::temp_directory_path() / "veltrum-identity-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_root = name;
        fs::permissions(m_root, fs::perms::all);
    }
    ~Scene() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(m_root, ignored)) {
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                fs::permissions(entry.path(), fs::perms::owner_all, ignored);
            }
        }
        fs::remove_all(m_root, ignored);
    }

    std::string path(const std::string& relative) const { return (m_root / relative).string(); }

    void file(const std::string& name, uid_t owner, mode_t mode) {
        std::ofstream(path(name), std::ios::binary) << oldText;
        own(name, owner, mode);
    }
    void folder(const std::string& name, uid_t owner, mode_t mode) {
        fs::create_directory(path(name));
        own(name, owner, mode);
    }
    void link(const std::string& name, const std::string& target, uid_t owner) {
        fs::create_symlink(target, path(name));
        if (lchown(path(name).c_str(), owner, owner) != 0) {
            throw std::runtime_error("lchown failed");
        }
    }
    void own(const std::string& name, uid_t owner, mode_t mode) {
        if (chown(path(name).c_str(), owner, owner) != 0 || chmod(path(name).c_str(), mode) != 0) {
            throw std::runtime_error("chown or chmod failed");
        }
    }

    std::map<std::string, Entry> snapshot() const {
        std::map<std::string, Entry> entries;
        for (const auto& item : fs::recursive_directory_iterator(m_root)) {
            struct stat status {};
            lstat(item.path().c_str(), &status);
            Entry entry{.owner = status.st_uid,
                        .mode = static_cast<mode_t>(status.st_mode & 07777),
                        .links = status.st_nlink,
                        .inode = status.st_ino};
            if (S_ISLNK(status.st_mode)) {
                entry.kind = "link -> " + fs::read_symlink(item.path()).string();
                entry.mode = 0;
            } else if (S_ISDIR(status.st_mode)) {
                entry.kind = "folder";
            } else {
                entry.kind = "file";
                std::ifstream in(item.path(), std::ios::binary);
                entry.bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            // By name, not fs::relative, which would follow the links (and fail on a loop).
            entries[item.path().string().substr(m_root.string().size() + 1)] = entry;
        }
        return entries;
    }

private:
    fs::path m_root;
};

struct IdentityCase {
    const char* name;
    std::function<void(Scene&)> setUp;
    std::string target; // relative to the scene; "{fd}" is a descriptor the child opened
    WriteMode mode = WriteMode::Overwrite;
    std::string openedByShell;        // a file the child opens for appending before writing to {fd}
    int error = 0;                    // the expected failure, or 0 for success
    std::vector<std::string> changed; // files that then hold the new text (or old + new)
    bool replaced = false;            // the changed files are new files under the old names
    std::function<bool()> applies = [] { return true; };
};

void PrintTo(const IdentityCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string longName = std::string(250, 'n') + ".txt";

const IdentityCase identityCases[] = {
    {.name = "PlainFileIsReplaced",
     .setUp = [](Scene& s) { s.file("a.txt", nobody, 0640); },
     .target = "a.txt",
     .changed = {"a.txt"},
     .replaced = true},
    {.name = "HardLinkedFileKeepsItsOtherName",
     .setUp =
         [](Scene& s) {
             s.file("a.txt", nobody, 0644);
             fs::create_hard_link(s.path("a.txt"), s.path("b.txt"));
         },
     .target = "a.txt",
     .changed = {"a.txt", "b.txt"}},
    {.name = "FileOfAnotherOwnerKeepsItsOwner",
     .setUp = [](Scene& s) { s.file("a.txt", stranger, 0666); },
     .target = "a.txt",
     .changed = {"a.txt"}},
    {.name = "WritableFileInAFolderThatTakesNoNewFiles",
     .setUp =
         [](Scene& s) {
             s.folder("locked", stranger, 0755);
             s.file("locked/a.txt", nobody, 0644);
         },
     .target = "locked/a.txt",
     .changed = {"locked/a.txt"}},
    {.name = "FileOfAnotherOwnerInAStickyFolder",
     .setUp =
         [](Scene& s) {
             s.folder("shared", stranger, 01777);
             s.file("shared/a.txt", stranger, 0666);
         },
     .target = "shared/a.txt",
     .changed = {"shared/a.txt"}},
    {.name = "NameWithNoRoomForATemporarysTail",
     .setUp = [](Scene& s) { s.file(longName, nobody, 0600); },
     .target = longName,
     .changed = {longName},
     .replaced = true},
    {.name = "LinkIsFollowedAndStays",
     .setUp =
         [](Scene& s) {
             s.file("a.txt", nobody, 0644);
             s.link("link", "a.txt", nobody);
         },
     .target = "link",
     .changed = {"a.txt"},
     .replaced = true},
    {.name = "LinkLoopFails",
     .setUp =
         [](Scene& s) {
             s.link("one", "two", nobody);
             s.link("two", "one", nobody);
         },
     .target = "one",
     .error = ELOOP},
    {.name = "AppendThroughALinkLoopFails",
     .setUp =
         [](Scene& s) {
             s.link("one", "two", nobody);
             s.link("two", "one", nobody);
         },
     .target = "one",
     .mode = WriteMode::Append,
     .error = ELOOP},
    {.name = "KernelRefusesAStrangersLinkInAStickyFolder",
     .setUp =
         [](Scene& s) {
             s.folder("shared", 0, 01777);
             s.file("secret.txt", nobody, 0644);
             s.link("shared/link", "../secret.txt", stranger);
         },
     .target = "shared/link",
     .error = EACCES,
     .applies =
         [] {
             std::ifstream setting("/proc/sys/fs/protected_symlinks");
             int on = 0;
             return static_cast<bool>(setting >> on) && on != 0;
         }},
    {.name = "DescriptorPathAppendsAsTheShellOpenedIt",
     .setUp = [](Scene& s) { s.file("log.txt", nobody, 0644); },
     .target = "/dev/fd/{fd}",
     .openedByShell = "log.txt",
     .changed = {"log.txt"}},
    {.name = "ProcDescriptorPathAppendsAsTheShellOpenedIt",
     .setUp = [](Scene& s) { s.file("log.txt", nobody, 0644); },
     .target = "/proc/self/fd/{fd}",
     .mode = WriteMode::Append,
     .openedByShell = "log.txt",
     .changed = {"log.txt"}},
    {.name = "EmptyNameFails", .setUp = [](Scene&) {}, .target = "", .error = ENOENT},
};

class OverwriteIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(OverwriteIdentity, KeepsWhatTheFileIsAndLeavesNothingBehind) {
    const IdentityCase& c = GetParam();
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give files to other owners";
    }
    if (!c.applies()) {
        GTEST_SKIP() << "the kernel setting this case needs is off";
    }
    Scene scene;
    c.setUp(scene);
    const auto before = scene.snapshot();

    std::string why;
    const auto result = testing::runInChild(
        [&]() -> std::string {
            std::string target = c.target;
            const bool appends = c.mode == WriteMode::Append || !c.openedByShell.empty();
            if (!c.openedByShell.empty()) {
                const int fd = open(scene.path(c.openedByShell).c_str(), O_WRONLY | O_APPEND);
                target.replace(target.find("{fd}"), 4, std::to_string(fd));
            } else if (!target.empty() && target.front() != '/') {
                target = scene.path(target);
            }
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
                return std::string("cannot give up root");
            }
            SafeWriter writer;
            const bool ok = writer.open(target, appends ? WriteMode::Append : c.mode) &&
                            writer.write(newText) && writer.commit();
            return ok ? std::string("ok") : std::to_string(writer.error());
        },
        why);
    ASSERT_TRUE(result) << why;
    ASSERT_NE(*result, "cannot give up root");
    EXPECT_EQ(*result, c.error == 0 ? "ok" : std::to_string(c.error));

    auto expected = before;
    const bool appends = c.mode == WriteMode::Append || !c.openedByShell.empty();
    for (const std::string& name : c.changed) {
        expected.at(name).bytes = appends ? oldText + newText : newText;
    }
    auto after = scene.snapshot();
    if (c.replaced) {
        for (const std::string& name : c.changed) {
            EXPECT_NE(after.at(name).inode, expected.at(name).inode) << name << " not replaced";
            after.at(name).inode = expected.at(name).inode;
        }
    }
    for (const auto& [name, entry] : expected) {
        ASSERT_TRUE(after.contains(name)) << name << " is gone";
        EXPECT_EQ(after.at(name), entry) << name;
    }
    for (const auto& [name, entry] : after) {
        EXPECT_TRUE(expected.contains(name)) << "left behind: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, OverwriteIdentity, ::testing::ValuesIn(identityCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veltrum
