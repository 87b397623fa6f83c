#include "interruptcleanup.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace veltrum {
namespace {

enum SlotState : int { Free, Filling, CutBack, Remove };

struct Slot {
    std::atomic<int> state{Free};
    int descriptor = -1;
    off_t length = 0;
    char path[PATH_MAX] = {};
};

// A program writes one file at a time; a few slots leave room for a report and a problem file
// written at once from different threads.
std::array<Slot, 8> slots;

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");

constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void undoAndDie(int signalNumber) {
    const int savedErrno = errno;
    for (Slot& slot : slots) {
        // Claim the slot, so that a second signal does not undo it again.
        const int state = slot.state.exchange(Filling);
        if (state == CutBack) {
            // A failed cut is left as it is: nothing more can be done in a signal handler.
            [[maybe_unused]] const int cut = ::ftruncate(slot.descriptor, slot.length);
        } else if (state == Remove) {
            ::unlink(slot.path);
        } else if (state != Free) {
            slot.state.store(state);
        }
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

} // namespace

void installInterruptCleanup() {
    for (const int signalNumber : handledSignals) {
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue; // the caller asked for this signal to be ignored
        }
        struct sigaction action {};
        action.sa_handler = undoAndDie;
        sigfillset(&action.sa_mask); // no other handled signal in between
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void InterruptCleanup::cutBack(int descriptor, off_t length) {
    release();
    m_slot = claimSlot();
    if (m_slot < 0) {
        return;
    }
    Slot& slot = slots[static_cast<std::size_t>(m_slot)];
    slot.descriptor = descriptor;
    slot.length = length;
    slot.state.store(CutBack);
}

void InterruptCleanup::remove(const std::string& path) {
    release();
    if (path.size() >= PATH_MAX || (m_slot = claimSlot()) < 0) {
        return;
    }
    Slot& slot = slots[static_cast<std::size_t>(m_slot)];
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(Remove);
}

void InterruptCleanup::release() {
    if (m_slot >= 0) {
        slots[static_cast<std::size_t>(m_slot)].state.store(Free);
        m_slot = -1;
    }
}

} // namespace veltrum
