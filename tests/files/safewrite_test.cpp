/*
 * Drives SafeWriter through open, write and commit on real files, then looks at what is on the
 * disk: content, permissions, links and the number of folder entries. Runs meant to succeed go
 * through the helper write(); the others hold a writer themselves, to let it go before the commit
 * or to make its write fail. An entry count of 1 means that only the target is left in the folder.
 */
#include "files/safewrite.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrum {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// The mask removes the file type from st_mode and keeps the permission, set-id and sticky bits.
mode_t permissions(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// Stops at the first step that fails. The writer is gone by the time this returns, so callers see
// the final state of the folder.
bool write(const std::string& path, WriteMode mode, const std::string& bytes) {
    SafeWriter writer;
    return writer.open(path, mode) && writer.write(bytes) && writer.commit();
}

TEST(SafeWriter, OverwriteKeepsPermissionsAndLeavesNothingBehind) {
    TempFolder folder;
    const std::string file = folder.path("report.txt");
    writeBytes(file, "old");
    // Under the common umask 022 a new file would get 0644, so 0640 shows that the mode was
    // carried over.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);

    EXPECT_TRUE(write(file, WriteMode::Overwrite, "new"));
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(permissions(file), 0640u);
    EXPECT_EQ(folder.entryCount(), 1);
}

TEST(SafeWriter, OverwriteThroughSymbolicLinksReplacesTheirTarget) {
    TempFolder folder;
    const std::string target = folder.path("target.txt");
    writeBytes(target, "old");
    std::filesystem::create_directory(folder.path("links"));
    const std::string relative = folder.path("links/relative");
    const std::string chained = folder.path("chained");
    // A relative target counts from the folder of the link, here links, hence the two dots.
    std::filesystem::create_symlink("../target.txt", relative);
    std::filesystem::create_symlink(relative, chained);
    const std::string dangling = folder.path("dangling");
    std::filesystem::create_symlink("created.txt", dangling);

    EXPECT_TRUE(write(chained, WriteMode::Overwrite, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(chained));
    EXPECT_TRUE(std::filesystem::is_symlink(relative));
    EXPECT_EQ(readBytes(target), "new");

    EXPECT_TRUE(write(dangling, WriteMode::Overwrite, "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(readBytes(folder.path("created.txt")), "made");
}

TEST(SafeWriter, DeviceIsWrittenInPlace) {
    EXPECT_TRUE(write("/dev/null", WriteMode::Overwrite, "anything"));
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    // Replacing the device by a renamed file would leave a regular file here.
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST(SafeWriter, UncommittedOverwriteLeavesTheTargetAlone) {
    TempFolder folder;
    const std::string file = folder.path("report.txt");
    writeBytes(file, "old");
    {
        // The block ends the writer's life without a commit before the folder is examined.
        SafeWriter writer;
        ASSERT_TRUE(writer.open(file, WriteMode::Overwrite));
        ASSERT_TRUE(writer.write("half"));
    }
    EXPECT_EQ(readBytes(file), "old");
    EXPECT_EQ(folder.entryCount(), 1);
}

// Writes past a few kilobytes fail with EFBIG while this lives: a disk that fills up halfway.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Only the soft limit is lowered; with the hard limit untouched, the destructor can raise
        // it again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal ends the process; ignored, it lets the write return EFBIG.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

TEST(SafeWriter, FailingWriteKeepsTheOldFile) {
    TempFolder folder;
    const std::string old(1000, 'o');
    const std::string big(64 * 1024, 'n');
    for (WriteMode mode : {WriteMode::Overwrite, WriteMode::Append}) {
        const std::string file = folder.path("report.txt");
        writeBytes(file, old);
        // Outlives the limit, so that error() can be read after the limit is lifted.
        SafeWriter writer;
        {
            // Appending to the 1000 old bytes leaves room for 16384 - 1000 = 15384 of the 65536
            // new ones. Whatever part gets written must be gone again afterwards.
            const FileSizeLimit limit(16 * 1024);
            ASSERT_TRUE(writer.open(file, mode));
            EXPECT_FALSE(writer.write(big));
            EXPECT_FALSE(writer.commit());
        }
        EXPECT_EQ(writer.error(), EFBIG);
        EXPECT_EQ(readBytes(file), old);
        EXPECT_EQ(folder.entryCount(), 1);
    }
}

} // namespace
} // namespace veltrum
