// One search of an equation puzzle on a thread of its own.
//
// The search thread packs the solutions it finds into a block and hands the block over at
// every progress report of the engine (at most every 50 ms) and at the end; the window takes
// it with takeFound(). Destroying a run cancels it and waits for its thread, so nothing of a
// run outlives it and nothing of a superseded run can reach the window.
#pragma once

#include "equation/engine.h"
#include "packedsolutions.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class QThread;

namespace veltrum {

class EquationSearchRun : public QObject {
    Q_OBJECT
public:
    // Searches `puzzle`, keeping at most `limit` solutions (0: all of them).
    EquationSearchRun(const equation::Puzzle& puzzle, std::int64_t limit,
                      QObject* parent = nullptr);
    ~EquationSearchRun() override;

    void start();
    // Asks the search to stop; finished() follows within a few milliseconds.
    void cancel() { m_cancel.store(true); }
    // Waits for the search thread to end.
    void wait();

    // The solutions handed over since the last call, in their order.
    PackedSolutions takeFound();
    // How far the search is, 0 .. 1 (rough).
    double fraction() const { return m_fraction.load(); }

    // Valid once finished() was emitted.
    const equation::StreamResult& result() const { return m_result; }
    // The failure that ended the search early (UTF-8, Japanese for a lack of memory), or
    // empty.
    const std::string& failure() const { return m_failure; }

signals:
    // New solutions or progress are there to take; emitted on the search thread, at most once
    // until the next takeFound().
    void progressed();
    // The search thread has ended.
    void finished();

private:
    void search();
    void handOver(PackedSolutions& block);

    equation::Puzzle m_puzzle;
    std::int64_t m_limit;
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<double> m_fraction{0};
    std::atomic<bool> m_notified{false};

    std::mutex m_foundMutex;
    PackedSolutions m_found; // guarded by m_foundMutex

    equation::StreamResult m_result; // written by the search thread before it ends
    std::string m_failure;
};

} // namespace veltrum
