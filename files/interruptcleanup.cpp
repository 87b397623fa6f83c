#include "interruptcleanup.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrum {
namespace {

enum SlotState : int { Free, Filling, CutBack, Remove };

struct Slot {
    std::atomic<int> state{Free};
    int descriptor = -1;   // CutBack: the appended file
    int folder = AT_FDCWD; // Remove: where `path` is
    dev_t device = 0;      // Remove: the file `path` must still name
    ino_t inode = 0;
    off_t length = 0;              // CutBack: the length before the append
    std::atomic<off_t> end{-1};    // CutBack: where the appended bytes end; -1: not ours alone
    std::atomic<off_t> pending{0}; // CutBack: the bytes of the write under way, if one is
    char path[PATH_MAX] = {};      // the name to remove, or the appended file's for the notice
};

// A program writes one file at a time; a few slots leave room for a report and a problem file
// written at once from different threads.
std::array<Slot, 8> slots;

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");
static_assert(std::atomic<off_t>::is_always_lock_free, "the handler reads where appends end");

// The words around a file's name in the notice of a file left as it is.
char noticeHead[64] = {};
char noticeTail[512] = {};

// Signals whose default action is to end the process and that a program may be sent or may
// meet while it writes. Faults of the program itself (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT, SIGTRAP, SIGSYS) are among them: what it left unfinished is undone then too.
constexpr int endingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

void writeText(const char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void sayKept(const Slot& slot) {
    if (noticeTail[0] == '\0') {
        return;
    }
    writeText(noticeHead);
    writeText(slot.path);
    writeText(noticeTail);
}

// Whether the name `path` in `folder` is still the file the slot registered.
bool nameIsFile(const Slot& slot) {
    struct stat named {};
    return ::fstatat(slot.folder, slot.path, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == slot.device && named.st_ino == slot.inode;
}

void undo(Slot& slot) {
    // Claim the slot, so that a second signal does not undo it again.
    const int state = slot.state.exchange(Filling);
    if (state == CutBack) {
        struct stat status {};
        // The write under way may have ended just before the signal came: the offset, where
        // this process's last bytes end, tells whether they follow straight on the others.
        const off_t end = slot.end.load();
        const off_t pending = slot.pending.load();
        const off_t offset = ::lseek(slot.descriptor, 0, SEEK_CUR);
        const bool ours = end >= 0 && ::fstat(slot.descriptor, &status) == 0 &&
                          status.st_size == offset &&
                          (offset == end || (pending > 0 && offset == end + pending));
        if (end == slot.length && (pending == 0 || offset == end)) {
            // Nothing of this process's was appended.
        } else if (ours) {
            // A failed cut is left as it is: nothing more can be done in a signal handler.
            [[maybe_unused]] const int cut = ::ftruncate(slot.descriptor, slot.length);
        } else {
            sayKept(slot);
        }
    } else if (state == Remove) {
        if (nameIsFile(slot)) {
            ::unlinkat(slot.folder, slot.path, 0);
        }
    } else if (state != Free) {
        slot.state.store(state);
    }
}

extern "C" void undoAndDie(int signalNumber) {
    const int savedErrno = errno;
    for (Slot& slot : slots) {
        undo(slot);
    }
    errno = savedErrno;
    // End by the same signal, as if it had never been caught.
    std::signal(signalNumber, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signalNumber);
}

// Takes a free slot and marks it as being filled; -1 when all are taken.
int claimSlot() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int expected = Free;
        if (slots[i].state.compare_exchange_strong(expected, Filling)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void copyText(char* to, std::size_t room, std::string_view text) {
    const std::size_t length = std::min(text.size(), room - 1);
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

} // namespace

void installInterruptCleanup(std::string_view program, std::string_view keptNotice) {
    if (!keptNotice.empty()) {
        copyText(noticeHead, sizeof noticeHead, std::string(program) + ": ");
        copyText(noticeTail, sizeof noticeTail, ": " + std::string(keptNotice) + "\n");
    }
    for (const int signalNumber : endingSignals) {
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) != 0 ||
            (previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) {
            continue; // ignored by the caller's wish, or handled by someone else already
        }
        struct sigaction action {};
        action.sa_handler = undoAndDie;
        sigfillset(&action.sa_mask); // no other handled signal in between
        ::sigaction(signalNumber, &action, nullptr);
    }
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 &&
            (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL) {
            struct sigaction action {};
            action.sa_handler = undoAndDie;
            sigfillset(&action.sa_mask);
            ::sigaction(signalNumber, &action, nullptr);
        }
    }
    // A write past the file size limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

void InterruptCleanup::cutBack(int descriptor, off_t length, const std::string& path) {
    release();
    m_slot = claimSlot();
    if (m_slot < 0) {
        return;
    }
    Slot& slot = slots[static_cast<std::size_t>(m_slot)];
    slot.descriptor = descriptor;
    slot.length = length;
    slot.end.store(length);
    slot.pending.store(0);
    copyText(slot.path, sizeof slot.path, path);
    slot.state.store(CutBack);
}

void InterruptCleanup::appending(off_t bytes) {
    if (m_slot >= 0) {
        slots[static_cast<std::size_t>(m_slot)].pending.store(bytes);
    }
}

void InterruptCleanup::appendedTo(off_t end) {
    if (m_slot >= 0) {
        Slot& slot = slots[static_cast<std::size_t>(m_slot)];
        slot.end.store(end);
        slot.pending.store(0);
    }
}

void InterruptCleanup::remove(const std::string& name, int descriptor, int folder) {
    release();
    struct stat status {};
    if (name.size() >= PATH_MAX || ::fstat(descriptor, &status) != 0 ||
        (m_slot = claimSlot()) < 0) {
        return;
    }
    Slot& slot = slots[static_cast<std::size_t>(m_slot)];
    slot.device = status.st_dev;
    slot.inode = status.st_ino;
    slot.folder = folder;
    copyText(slot.path, sizeof slot.path, name);
    slot.state.store(Remove);
}

void InterruptCleanup::release() {
    if (m_slot >= 0) {
        slots[static_cast<std::size_t>(m_slot)].state.store(Free);
        m_slot = -1;
    }
}

} // namespace veltrum
