// Undoing unfinished writes when the process is told to stop by a signal.
//
// A write that is under way registers what would undo it: an append registers its descriptor,
// the length to cut the file back to and where its own bytes end; a temporary or newly created
// file its name and its descriptor. When a signal whose default action ends the process
// arrives (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE and the others), the
// handler undoes every registered write and then ends the process by the same signal, so that
// the shell sees the usual status (130, 143, 129 ...). SIGXFSZ is ignored instead, so that a
// write past the file size limit fails with EFBIG and is handled as the write error it is.
//
// A write undoes only its own work. An append is cut back only while the file still ends where
// this process's last bytes ended and nothing of another writer's came between them; a file is
// removed only while its name still names the file this process made. Otherwise the file is
// left as it is, and the handler says so on standard error.
//
// The registry is process-wide by nature, since a signal is: it lives in fixed static storage
// that the handler may touch without allocating. The handlers are installed only by a program
// that wants them (installInterruptCleanup); without them, registering costs a few stores.
#pragma once

#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace veltrum {

// Installs the handler for every signal that would end the process, except for one that was
// ignored or given a handler before (as under nohup, or by a sanitizer's runtime), and ignores
// SIGXFSZ. `program` starts the handler's notice of a file it had to leave ("veltrum-cli"),
// `keptNotice` follows the file's name, in the terminal's character set.
void installInterruptCleanup(std::string_view program = {}, std::string_view keptNotice = {});

// A registered undo; releasing it (after the write was committed or undone) forgets it.
class InterruptCleanup {
public:
    InterruptCleanup() = default;
    ~InterruptCleanup() { release(); }
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    // On a signal, cut the file open as `descriptor` (called `path` in the notice) back to
    // `length` bytes, as long as it ends where appendedTo last said.
    void cutBack(int descriptor, off_t length, const std::string& path);
    // A write of `bytes` is about to be appended (a signal may come before appendedTo).
    void appending(off_t bytes);
    // The appended bytes now end at `end`; -1: another writer's bytes came between this
    // process's, which can then no longer be cut back alone.
    void appendedTo(off_t end);
    // On a signal, remove the file `name` in `folder` (AT_FDCWD: `name` is a path of at most
    // PATH_MAX bytes; a longer one is not registered), as long as it still names the file
    // open as `descriptor` now (which may be closed later).
    void remove(const std::string& name, int descriptor, int folder = AT_FDCWD);
    void release();

private:
    int m_slot = -1;
};

} // namespace veltrum
