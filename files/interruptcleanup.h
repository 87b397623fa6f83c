// Undoing unfinished writes when the process is told to stop (SIGINT, SIGTERM, SIGHUP).
//
// A write that is under way registers what would undo it: an append registers its descriptor
// and the length to cut the file back to, a temporary or newly created file its name. When one
// of the three signals arrives, the handler undoes every registered write and then ends the
// process by the same signal, so the shell sees the usual status (130, 143, 129).
//
// The registry is process-wide by nature, since a signal is: it lives in fixed static storage
// that the handler may touch without allocating. The handlers are installed only by a program
// that wants them (installInterruptCleanup); without them, registering costs a few stores.
#pragma once

#include <string>
#include <sys/types.h>

namespace veltrum {

// Installs the handler for SIGINT, SIGTERM and SIGHUP, except for a signal that was ignored
// when the program started (as under nohup).
void installInterruptCleanup();

// A registered undo; releasing it (after the write was committed or undone) forgets it.
class InterruptCleanup {
public:
    InterruptCleanup() = default;
    ~InterruptCleanup() { release(); }
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    // On a signal, cut the file open as `descriptor` back to `length` bytes.
    void cutBack(int descriptor, off_t length);
    // On a signal, remove the file `path` (a name of at most PATH_MAX bytes; a longer one is
    // not registered).
    void remove(const std::string& path);
    void release();

private:
    int m_slot = -1;
};

} // namespace veltrum
