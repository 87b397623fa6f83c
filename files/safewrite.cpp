#include "safewrite.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrum {
namespace {

constexpr int maxLinkHops = 40; // as the kernel's own limit; a loop then fails to open

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path finally names: symbolic links are followed, even dangling ones, so that the
// link itself survives an overwrite.
std::string resolveLinks(std::string path) {
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return path; // changed under us; opening decides
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : folderOf(path) + target;
    }
    return path;
}

// Creates a fresh file beside `target`; the creation mode 0666 lets the umask decide, as for
// any new file.
int createTemporary(const std::string& target, std::string& name) {
    const std::size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    unsigned long long seed = static_cast<unsigned long long>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              (static_cast<unsigned long long>(::getpid()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx", (seed >> 16) & 0xffffffffffffULL);
        name = folderOf(target) + "." + base + suffix;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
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
    if (mode == WriteMode::Append) {
        m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            return fail(errno);
        }
        struct stat status {};
        if (::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode)) {
            m_appendStart = static_cast<long long>(status.st_size);
            m_target = path;
        }
        m_kind = Kind::Append;
        return true;
    }

    const std::string target = resolveLinks(path);
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        // Devices and pipes cannot be replaced (and a rename over /dev/full would destroy it).
        m_fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (m_fd < 0) {
            return fail(errno);
        }
        m_kind = Kind::InPlace;
        return true;
    }
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        return fail(errno); // a read-only file stays read-only, even though a rename could
    }
    m_fd = createTemporary(target, m_temporary);
    if (m_fd < 0) {
        m_temporary.clear();
        return fail(errno);
    }
    m_kind = Kind::Replace;
    m_target = target;
    if (exists) {
        // The owner can only be kept by a privileged process; the permissions always.
        if (::fchown(m_fd, status.st_uid, status.st_gid) != 0) {
            // not allowed: the new file belongs to us, as a new file would
        }
        if (::fchmod(m_fd, status.st_mode & 07777) != 0) {
            const int error = errno;
            discard();
            return fail(error);
        }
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
    // A regular file is synced: a full disk may only show when the data goes out.
    const bool regular = m_kind == Kind::Replace || m_appendStart >= 0;
    if (m_error == 0 && regular && ::fsync(m_fd) != 0) {
        fail(errno);
    }
    if (m_error != 0) {
        discard();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        fail(errno);
    }
    if (m_error == 0 && m_kind == Kind::Replace &&
        ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(errno);
    }
    if (m_error != 0) {
        discard();
        return false;
    }
    m_temporary.clear();
    m_kind = Kind::None;
    return true;
}

void SafeWriter::discard() {
    if (m_kind == Kind::Append && m_appendStart >= 0) {
        // Cut back what the failed append added; with the file closed already, by its name.
        const int cut = m_fd >= 0 ? ::ftruncate(m_fd, static_cast<off_t>(m_appendStart))
                                  : ::truncate(m_target.c_str(), static_cast<off_t>(m_appendStart));
        if (cut != 0) {
            // nothing more can be done; the command reports the failure anyway
        }
    }
    if (m_fd >= 0 && m_kind != Kind::Adopted) {
        ::close(m_fd);
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
    m_fd = -1;
    m_kind = Kind::None;
    m_temporary.clear();
    m_target.clear();
    m_appendStart = -1;
}

} // namespace veltrum
