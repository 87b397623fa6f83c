/*
 * Creates files under new names in one folder, kept open as a descriptor. open sets m_folder, in
 * which create looks up its names; without it create fails with EBADF. create fills a nameless
 * file and then links it in, or hands over to createNamed where nameless files are refused. Both
 * share writeAll and closeChecked and report through fail, which keeps the reason in m_error.
 */
#include "newfilefolder.h"

#include "interruptcleanup.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrum {
namespace {

// A write may take only a part: if 4 of 10 bytes went out, the loop goes on with the other 6. True
// means that fsync succeeded too.
bool writeAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 sets no errno, so EIO stands in, and the loop cannot spin without
        // progress.
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

bool closeChecked(int fd, int& error) {
    // On Linux an interrupted close has already freed the descriptor, so it counts as done; a
    // second close could hit a number reused by another open.
    if (::close(fd) != 0 && errno != EINTR) {
        error = errno;
        return false;
    }
    return true;
}

} // namespace

NewFileFolder::~NewFileFolder() {
    if (m_folder >= 0) {
        ::close(m_folder);
    }
}

// Zero becomes EIO, so that a failure never leaves error() at 0.
bool NewFileFolder::fail(int error) {
    m_error = error != 0 ? error : EIO;
    return false;
}

bool NewFileFolder::open(const std::string& path) {
    if (m_folder >= 0) {
        ::close(m_folder);
        m_folder = -1;
    }
    m_error = 0;
    if (path.empty()) {
        return fail(ENOENT);
    }
    m_folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_folder >= 0 || fail(errno);
}

bool NewFileFolder::create(const std::string& name, std::string_view bytes) {
    m_error = 0;
    if (m_folder < 0) {
        return fail(EBADF);
    }
    if (name.empty() || name.find('/') != std::string::npos) {
        return fail(EINVAL);
    }
    const int fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            return createNamed(name, bytes); // no nameless files here
        }
        return fail(errno);
    }
    int error = 0;
    if (!writeAll(fd, bytes, error)) {
        ::close(fd);
        return fail(error);
    }
    // linkat never replaces an existing name, and never follows a link that bears it. The
    // open file is named by its descriptor (which takes a privilege) or else by the kernel's
    // name for it.
    bool linked = ::linkat(fd, "", m_folder, name.c_str(), AT_EMPTY_PATH) == 0;
    if (!linked && errno == ENOENT) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        linked = ::linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    // errno is copied before close can overwrite it.
    error = linked ? 0 : errno;
    if (!linked) {
        ::close(fd);
        return fail(error);
    }
    if (!closeChecked(fd, error)) {
        ::unlinkat(m_folder, name.c_str(), 0);
        return fail(error);
    }
    return true;
}

bool NewFileFolder::createNamed(const std::string& name, std::string_view bytes) {
    // O_EXCL refuses any existing name, a link included, dangling or not.
    const int fd = ::openat(m_folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return fail(errno);
    }
    InterruptCleanup cleanup;
    // Registered while fd is open, since the file is identified through it, and before the first
    // byte is written.
    cleanup.remove(name, fd, m_folder);
    struct stat created {};
    const bool known = ::fstat(fd, &created) == 0;
    int error = 0;
    const bool written = writeAll(fd, bytes, error);
    // closeChecked stands first so that the descriptor is closed after a failed write as well.
    if (closeChecked(fd, error) && written) {
        cleanup.release();
        return true;
    }
    // Removed only while the name is still this file.
    struct stat named {};
    if (known && ::fstatat(m_folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        created.st_dev == named.st_dev && created.st_ino == named.st_ino) {
        ::unlinkat(m_folder, name.c_str(), 0);
    }
    // Kept registered until the unlink is done, so that a signal during the clean-up still finds
    // the undo.
    cleanup.release();
    return fail(error);
}

} // namespace veltrum
