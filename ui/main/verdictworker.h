// Counts the solutions of the newest problem text on a thread of its own.
//
// Posting a problem cancels the count in flight and replaces a problem still waiting, so the
// thread only ever counts the newest text and typing never waits for it. Each problem carries
// the caller's generation number, handed back with its result, so the caller can tell a
// result for an older text from the one it waits for. A cancelled count delivers nothing.
#pragma once

#include "solver/engine.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace veltrum {

class VerdictWorker {
public:
    // Called on the worker thread with each finished count.
    using ResultHandler = std::function<void(std::uint64_t generation, const CountResult&)>;

    // Counts up to `limit` solutions (see countSolutions).
    VerdictWorker(std::int64_t limit, ResultHandler onResult);
    // Cancels the count in flight and waits for the thread to end.
    ~VerdictWorker();

    VerdictWorker(const VerdictWorker&) = delete;
    VerdictWorker& operator=(const VerdictWorker&) = delete;

    void post(std::uint64_t generation, std::vector<std::string> problemLines);
    // Cancels the count in flight and drops the problem waiting, if any.
    void cancel();

private:
    struct Job {
        std::uint64_t generation;
        std::vector<std::string> lines;
    };

    void run();

    const std::int64_t m_limit;
    const ResultHandler m_onResult;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_waiting; // guarded by m_mutex
    bool m_stopping = false;      // guarded by m_mutex
    // Set under m_mutex whenever the count in flight is out of date; cleared, also under
    // m_mutex, when the next problem is taken.
    std::atomic<bool> m_cancel{false};
    std::thread m_thread; // last: starts once everything above exists
};

} // namespace veltrum
