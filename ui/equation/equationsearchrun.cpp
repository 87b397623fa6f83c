/*
 * Runs the engine's search on a worker thread and passes solutions to the owner in blocks. The
 * worker fills a block without locking and appends it to the shared store under the mutex, from
 * which takeFound() empties it. Result and failure text are unguarded and may be read only after
 * finished().
 */
#include "equationsearchrun.h"

#include <QThread>

#include <exception>
#include <new>
#include <utility>

namespace veltrum {

EquationSearchRun::EquationSearchRun(const equation::Puzzle& puzzle, std::int64_t limit,
                                     QObject* parent)
    : QObject(parent), m_puzzle(puzzle), m_limit(limit),
      m_found(puzzle.unknownCount(), puzzle.rules().base) {}

EquationSearchRun::~EquationSearchRun() {
    cancel();
    wait();
}

void EquationSearchRun::start() {
    m_thread = QThread::create([this] { search(); });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, &EquationSearchRun::finished);
    m_thread->start();
}

void EquationSearchRun::wait() {
    if (m_thread) {
        m_thread->wait();
    }
}

PackedSolutions EquationSearchRun::takeFound() {
    // The empty replacement has the same unknown count and base, so the search can go on appending
    // after the swap.
    PackedSolutions taken(m_puzzle.unknownCount(), m_puzzle.rules().base);
    {
        const std::lock_guard lock(m_foundMutex);
        std::swap(taken, m_found);
    }
    m_notified.store(false);
    return taken;
}

void EquationSearchRun::handOver(PackedSolutions& block) {
    {
        const std::lock_guard lock(m_foundMutex);
        m_found.append(block);
    }
    block.clear();
    // Several hand-overs before the next takeFound() give one signal. It is emitted outside the
    // lock, so a directly connected slot may call takeFound() without deadlock.
    if (!m_notified.exchange(true)) {
        emit progressed();
    }
}

void EquationSearchRun::search() {
    PackedSolutions block(m_puzzle.unknownCount(), m_puzzle.rules().base);
    equation::SearchOptions options;
    options.limit = m_limit;
    options.cancel = &m_cancel;
    options.progress = [&](const equation::Progress& progress) {
        m_fraction.store(progress.fraction);
        handOver(block);
    };
    try {
        m_result = equation::forEachSolutionBatch(
            m_puzzle,
            [&](const equation::SolutionBatch& batch) {
                for (std::size_t i = 0; i < batch.size; ++i) {
                    block.append(batch[i]);
                }
                return true;
            },
            options);
    } catch (const std::bad_alloc&) {
        m_failure = "メモリが足りません";
    } catch (const std::exception& error) {
        m_failure = error.what();
    }
    // Passes on what was found since the last report, also after a cancelled search or a caught
    // exception.
    handOver(block);
}

} // namespace veltrum
