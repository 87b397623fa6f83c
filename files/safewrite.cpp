#include "safewrite.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrum {
namespace {

constexpr std::size_t nameMax = 255;                  // bytes of one name in a folder
constexpr std::string_view temporaryTail = ".XXXXXX"; // filled in by mkostemp

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The descriptor that a path names through the kernel's descriptor files, or -1. Opening such
// a path would open the file anew (at offset 0, without the shell's O_APPEND) and a rename
// would replace the file the shell opened, so it is written through the descriptor instead.
int namedDescriptor(std::string_view path) {
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    if (path == "/dev/stdin") {
        return STDIN_FILENO;
    }
    const std::string ownProcess = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view prefix :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (!path.starts_with(prefix)) {
            continue;
        }
        const std::string_view digits = path.substr(prefix.size());
        int descriptor = -1;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
            digits.front() != '+') {
            return descriptor;
        }
    }
    return -1;
}

// The name the kernel has for an open file: links resolved by the kernel when it opened it,
// not by hand. Empty when it cannot tell (a deleted file, no /proc).
std::string kernelPath(int descriptor) {
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer || buffer[0] != '/') {
        return {};
    }
    std::string path(buffer, static_cast<std::size_t>(length));
    if (path.ends_with(" (deleted)")) {
        return {};
    }
    return path;
}

// Creates a fresh temporary file beside `target` ("." + its name + a random tail, the name
// shortened to fit), mode 0600 until it takes the target's permissions.
int createTemporary(const std::string& target, std::string& name) {
    const std::string folder = folderOf(target);
    std::string base = target.substr(folder.size());
    base.resize(std::min(base.size(), nameMax - 1 - temporaryTail.size()));
    name = folder + "." + base + std::string(temporaryTail);
    return ::mkostemp(name.data(), O_CLOEXEC);
}

// Opens a file for writing (`flags` beside O_WRONLY) or creates it. `created` tells whether
// this call made it, and `createdName` then gives a name to remove it by: the path itself, or
// what a dangling symbolic link named, as the kernel resolved it.
int openOrCreate(const std::string& path, int flags, bool& created, std::string& createdName) {
    created = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags);
        if (fd >= 0 || errno != ENOENT) {
            return fd;
        }
        struct stat status {};
        const bool danglingLink = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
        // A dangling link is followed to create what it names; O_EXCL would refuse it.
        fd = ::open(path.c_str(),
                    O_WRONLY | O_CLOEXEC | O_NOCTTY | O_CREAT | (danglingLink ? 0 : O_EXCL) | flags,
                    0666);
        if (fd >= 0) {
            created = true;
            createdName = danglingLink ? kernelPath(fd) : path;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
        // Made by someone else in between: open it as an existing file.
    }
    errno = EEXIST;
    return -1;
}

} // namespace

SafeWriter::~SafeWriter() {
    discard();
}

bool SafeWriter::fail(int error) {
    if (m_error == 0) {
        m_error = error != 0 ? error : EIO;
    }
    return false;
}

bool SafeWriter::open(const std::string& path, WriteMode mode) {
    discard();
    m_error = 0;
    m_leftChanged = false;
    m_replacedMeanwhile = false;
    if (path.empty()) {
        return fail(ENOENT);
    }
    const int descriptor = namedDescriptor(path);
    if (descriptor >= 0 && ::fcntl(descriptor, F_GETFL) != -1) {
        return openDescriptorPath(descriptor, mode);
    }
    return mode == WriteMode::Append ? openForAppend(path) : openForOverwrite(path);
}

bool SafeWriter::openDescriptorPath(int descriptor, WriteMode mode) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    if ((flags & O_ACCMODE) == O_RDONLY) {
        return fail(EBADF);
    }
    m_fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (m_fd < 0) {
        return fail(errno);
    }
    m_kind = Kind::InPlace;
    if (mode == WriteMode::Append && (flags & O_APPEND) != 0) {
        startAppend("/dev/fd/" + std::to_string(descriptor));
    }
    return true;
}

bool SafeWriter::openForAppend(const std::string& path) {
    bool created = false;
    std::string createdName;
    m_fd = openOrCreate(path, O_APPEND, created, createdName);
    if (m_fd < 0) {
        return fail(errno);
    }
    if (created && !createdName.empty()) {
        startCreated(createdName);
        return true;
    }
    m_kind = Kind::InPlace;
    startAppend(path);
    if (m_appendStart >= 0) {
        m_target = path;
    }
    return true;
}

void SafeWriter::startAppend(const std::string& path) {
    struct stat status {};
    if (::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode)) {
        m_kind = Kind::Append;
        m_appendStart = static_cast<long long>(status.st_size);
        m_appendEnd = m_appendStart;
        m_device = status.st_dev;
        m_inode = status.st_ino;
        m_cleanup.cutBack(m_fd, static_cast<off_t>(m_appendStart), path);
    }
}

void SafeWriter::startCreated(const std::string& name) {
    m_kind = Kind::Created;
    m_target = name;
    rememberFile(m_fd);
    m_cleanup.remove(m_target, m_fd);
}

void SafeWriter::rememberFile(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) == 0) {
        m_device = status.st_dev;
        m_inode = status.st_ino;
    }
}

bool SafeWriter::stillNames(const std::string& name) const {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0 && status.st_dev == m_device &&
           status.st_ino == m_inode;
}

bool SafeWriter::openForOverwrite(const std::string& path) {
    bool created = false;
    std::string createdName;
    const int fd = openOrCreate(path, 0, created, createdName);
    if (fd < 0) {
        return fail(errno);
    }
    m_fd = fd;
    if (created) {
        if (createdName.empty()) {
            m_kind = Kind::InPlace;
        } else {
            startCreated(createdName);
        }
        return true;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        discard();
        return fail(error);
    }
    m_kind = Kind::InPlace;
    if (!S_ISREG(status.st_mode)) {
        return true; // a device or a pipe: written as it is, never replaced
    }
    const std::string target = kernelPath(fd);
    // A rename would give the file a new owner, or part it from its other names.
    if (status.st_nlink == 1 && status.st_uid == ::geteuid() && !target.empty() &&
        startReplacement(target, status)) {
        ::close(fd);
        return true;
    }
    return startStaging(target.empty() ? path : target);
}

bool SafeWriter::startReplacement(const std::string& target, const struct stat& status) {
    std::string temporary;
    const int temporaryFd = createTemporary(target, temporary);
    if (temporaryFd < 0) {
        return false; // the folder takes no new files, or the name no tail
    }
    struct stat temporaryStatus {};
    const bool keepsGroup =
        ::fstat(temporaryFd, &temporaryStatus) == 0 &&
        (temporaryStatus.st_gid == status.st_gid || ::fchown(temporaryFd, -1, status.st_gid) == 0);
    if (!keepsGroup || ::fchmod(temporaryFd, status.st_mode & 07777) != 0) {
        ::close(temporaryFd);
        ::unlink(temporary.c_str());
        return false;
    }
    m_fd = temporaryFd;
    m_kind = Kind::Replace;
    m_target = target;
    m_temporary = temporary;
    rememberFile(m_fd);
    m_cleanup.remove(m_temporary, m_fd);
    return true;
}

bool SafeWriter::startStaging(const std::string& target) {
    // The text is collected in a nameless file, beside the target if its folder allows (the
    // same disk), else in the temporary folder; it leaves nothing behind whatever happens.
    const char* temporaryFolder = std::getenv("TMPDIR");
    for (const std::string& folder :
         {folderOf(target).empty() ? std::string(".") : folderOf(target),
          std::string(temporaryFolder != nullptr && *temporaryFolder != '\0' ? temporaryFolder
                                                                             : "/tmp")}) {
        const int staging = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (staging >= 0) {
            m_targetFd = m_fd;
            m_fd = staging;
            m_kind = Kind::Staged;
            return true;
        }
    }
    // Nowhere to collect the text: written straight over the old one, a failure would lose
    // it. The file is left untouched instead.
    const int error = errno;
    discard();
    return fail(error);
}

bool SafeWriter::reserveTargetSpace(off_t length) {
    struct stat status {};
    if (::fstat(m_targetFd, &status) != 0) {
        return fail(errno);
    }
    if (length <= status.st_size) {
        return true; // the new text goes over blocks the old one holds
    }
    // The blocks past the old end are taken before the old text is given up: on a full disk
    // the copy is then refused with the old text whole, never left half done.
    if (::fallocate(m_targetFd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) {
        return true;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        return fail(errno);
    }
    // A file system without fallocate: the C library reserves the blocks by writing zeros
    // past the old end (and over no byte of the old text), which a failure cuts off again.
    const int error = ::posix_fallocate(m_targetFd, 0, length);
    if (error == 0) {
        return true;
    }
    [[maybe_unused]] const int cut = ::ftruncate(m_targetFd, status.st_size);
    return fail(error);
}

bool SafeWriter::copyStagedText() {
    struct stat staged {};
    if (::fstat(m_fd, &staged) != 0) {
        return fail(errno);
    }
    if (!reserveTargetSpace(staged.st_size)) {
        return false;
    }
    // From the first byte on, a failure leaves the file changed, and says so.
    m_leftChanged = true;
    std::array<char, 65536> buffer;
    off_t length = 0;
    for (;;) {
        const ssize_t count = ::pread(m_fd, buffer.data(), buffer.size(), length);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return fail(errno);
        }
        if (count == 0) {
            break;
        }
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::pwrite(m_targetFd, buffer.data() + done,
                                             static_cast<std::size_t>(count - done), length + done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return fail(written < 0 ? errno : EIO);
            }
            done += written;
        }
        length += count;
    }
    if (::ftruncate(m_targetFd, length) != 0 || ::fsync(m_targetFd) != 0) {
        return fail(errno);
    }
    m_leftChanged = false;
    return true;
}

void SafeWriter::adopt(int descriptor) {
    discard();
    m_error = 0;
    m_fd = descriptor;
    m_kind = Kind::Adopted;
}

bool SafeWriter::write(std::string_view bytes) {
    if (m_kind == Kind::None) {
        return fail(EBADF);
    }
    if (m_error != 0) {
        return false;
    }
    while (!bytes.empty()) {
        if (m_kind == Kind::Append) {
            m_cleanup.appending(static_cast<off_t>(bytes.size()));
        }
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_cleanup.appendedTo(static_cast<off_t>(m_appendEnd));
            return fail(errno);
        }
        if (written == 0) {
            return fail(EIO);
        }
        if (m_kind == Kind::Append) {
            noteAppended(written);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SafeWriter::noteAppended(ssize_t written) {
    if (m_appendEnd < 0) {
        return;
    }
    // An append writes at the end as it is then, so the offset after it tells where this
    // block began: anywhere but at the end of the one before, another writer came between.
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    m_appendEnd = end >= 0 && end - written == m_appendEnd ? static_cast<long long>(end) : -1;
    m_cleanup.appendedTo(static_cast<off_t>(m_appendEnd));
}

bool SafeWriter::commit() {
    if (m_kind == Kind::None) {
        return fail(EBADF);
    }
    if (m_kind == Kind::Adopted) {
        const bool ok = m_error == 0;
        m_kind = Kind::None;
        m_fd = -1;
        return ok;
    }
    // A regular file is synced: a full disk may only show when the data goes out.
    struct stat status {};
    const bool regular = ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode);
    if (m_error == 0 && regular && ::fsync(m_fd) != 0) {
        fail(errno);
    }
    if (m_error != 0) {
        discard();
        return false;
    }
    if (m_kind == Kind::Created && !stillNames(m_target)) {
        // Another writer put its own file under the name meanwhile: this text has no name
        // any more, which must not pass for a written file.
        m_replacedMeanwhile = true;
        discard();
        return fail(EEXIST);
    }
    if (m_kind == Kind::Append) {
        m_cleanup.release(); // complete: a signal from now on keeps it
    }
    if (m_kind == Kind::Staged && !copyStagedText()) {
        discard();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        fail(errno);
    }
    if (m_targetFd >= 0) {
        const int targetFd = m_targetFd;
        m_targetFd = -1;
        if (::close(targetFd) != 0 && errno != EINTR) {
            fail(errno);
        }
    }
    if (m_error == 0 && m_kind == Kind::Replace &&
        ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(errno);
    }
    if (m_error != 0) {
        discard();
        return false;
    }
    m_cleanup.release();
    m_temporary.clear();
    m_target.clear();
    m_kind = Kind::None;
    return true;
}

void SafeWriter::discard() {
    if (m_kind == Kind::Append && m_appendStart >= 0 && m_appendEnd != m_appendStart) {
        // Cut back what the failed append added, as long as the file still ends with it and
        // nothing of another writer's came between (with the file closed already, by its
        // name, while it names the same file). A failed cut is left as it is: nothing more
        // can be done, and the command reports the failure anyway.
        struct stat status {};
        const bool found = m_fd >= 0 ? ::fstat(m_fd, &status) == 0
                                     : ::stat(m_target.c_str(), &status) == 0 &&
                                           status.st_dev == m_device && status.st_ino == m_inode;
        if (found && m_appendEnd >= 0 && status.st_size == m_appendEnd) {
            [[maybe_unused]] const int cut =
                m_fd >= 0 ? ::ftruncate(m_fd, static_cast<off_t>(m_appendStart))
                          : ::truncate(m_target.c_str(), static_cast<off_t>(m_appendStart));
        } else {
            m_leftChanged = true;
        }
    }
    m_cleanup.release();
    if (m_fd >= 0 && m_kind != Kind::Adopted) {
        ::close(m_fd);
    }
    if (m_targetFd >= 0) {
        ::close(m_targetFd);
    }
    // A file this writer made is removed only while its name is still that file: another
    // writer may have put its own file under the name since.
    if (m_kind == Kind::Replace && !m_temporary.empty() && stillNames(m_temporary)) {
        ::unlink(m_temporary.c_str());
    }
    if (m_kind == Kind::Created && !m_target.empty() && stillNames(m_target)) {
        ::unlink(m_target.c_str());
    }
    m_fd = -1;
    m_targetFd = -1;
    m_kind = Kind::None;
    m_temporary.clear();
    m_target.clear();
    m_appendStart = -1;
    m_appendEnd = -1;
}

} // namespace veltrum
