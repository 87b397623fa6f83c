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
        startAppend();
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
        m_kind = Kind::Created;
        m_target = createdName;
        m_cleanup.remove(m_target);
        return true;
    }
    m_kind = Kind::InPlace;
    startAppend();
    if (m_appendStart >= 0) {
        m_target = path;
    }
    return true;
}

void SafeWriter::startAppend() {
    struct stat status {};
    if (::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode)) {
        m_kind = Kind::Append;
        m_appendStart = static_cast<long long>(status.st_size);
        m_cleanup.cutBack(m_fd, static_cast<off_t>(m_appendStart));
    }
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
        m_kind = createdName.empty() ? Kind::InPlace : Kind::Created;
        m_target = createdName;
        if (m_kind == Kind::Created) {
            m_cleanup.remove(m_target);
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
    startStaging(target.empty() ? path : target);
    return true;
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
    m_cleanup.remove(m_temporary);
    return true;
}

void SafeWriter::startStaging(const std::string& target) {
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
            return;
        }
    }
    // No room anywhere: written straight over the old text.
    m_truncatePending = true;
}

bool SafeWriter::copyStagedText() {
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
    if (m_truncatePending) {
        m_truncatePending = false;
        if (::ftruncate(m_fd, 0) != 0) {
            return fail(errno);
        }
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        if (written == 0) {
            return fail(EIO);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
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
    if (m_error == 0 && m_truncatePending) {
        write({}); // an empty text still empties the file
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
    if (m_kind == Kind::Append && m_appendStart >= 0) {
        // Cut back what the failed append added; with the file closed already, by its name.
        // A failed cut is left as it is: nothing more can be done, and the command reports
        // the failure anyway.
        [[maybe_unused]] const int cut =
            m_fd >= 0 ? ::ftruncate(m_fd, static_cast<off_t>(m_appendStart))
                      : ::truncate(m_target.c_str(), static_cast<off_t>(m_appendStart));
    }
    m_cleanup.release();
    if (m_fd >= 0 && m_kind != Kind::Adopted) {
        ::close(m_fd);
    }
    if (m_targetFd >= 0) {
        ::close(m_targetFd);
    }
    if (m_kind == Kind::Replace && !m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
    if (m_kind == Kind::Created && !m_target.empty()) {
        ::unlink(m_target.c_str());
    }
    m_fd = -1;
    m_targetFd = -1;
    m_kind = Kind::None;
    m_truncatePending = false;
    m_temporary.clear();
    m_target.clear();
    m_appendStart = -1;
}

} // namespace veltrum
