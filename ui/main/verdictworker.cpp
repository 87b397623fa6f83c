/*
 * One thread loops in run(): it sleeps until a job waits or the worker is stopping, takes the job,
 * counts, and calls the handler with no lock held. post(), cancel() and the destructor steer it
 * through m_waiting, m_stopping and m_cancel, which they change under m_mutex.
 */
#include "verdictworker.h"

namespace veltrum {

VerdictWorker::VerdictWorker(std::int64_t limit, ResultHandler onResult)
    : m_limit(limit), m_onResult(std::move(onResult)), m_thread([this] { run(); }) {}

VerdictWorker::~VerdictWorker() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.reset();
        m_cancel = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void VerdictWorker::post(std::uint64_t generation, std::vector<std::string> problemLines) {
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = Job{generation, std::move(problemLines)};
        m_cancel = true;
    }
    m_wake.notify_one();
}

void VerdictWorker::cancel() {
    const std::lock_guard lock(m_mutex);
    m_waiting.reset();
    m_cancel = true;
}

void VerdictWorker::run() {
    EngineOptions options;
    options.cancel = &m_cancel;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_waiting; });
            if (m_stopping) {
                return;
            }
            job = std::move(*m_waiting);
            m_waiting.reset();
            // Cleared under the same lock that takes the job, so a later post() or cancel() sets
            // it again and stops this count. Cleared after unlocking, it could wipe out such a
            // request.
            m_cancel = false;
        }
        CountResult result;
        try {
            result = countSolutions(job.lines, m_limit, options);
        } catch (...) {
            continue; // no memory for the search: no verdict rather than a wrong one
        }
        if (!result.cancelled) {
            m_onResult(job.generation, result);
        }
    }
}

} // namespace veltrum
