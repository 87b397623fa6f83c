// One run of the maker of hidden-digit puzzles on a thread of its own, handing the puzzles to
// the GUI thread as they are made. Every signal is emitted on the GUI thread. Stopping sets
// the maker's cancel flag, which its counts poll every few milliseconds; `finished` follows
// in any case.
#pragma once

#include "maker/maker.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace veltrum {

class MakerRun : public QObject {
    Q_OBJECT
public:
    enum class End { Completed, Stopped, Failed };

    MakerRun(maker::MakerOptions options, QObject* parent = nullptr);
    // Stops the run and waits for its thread.
    ~MakerRun() override;

    void start();
    void stop();

signals:
    void puzzlesMade(const std::vector<veltrum::maker::MadePuzzle>& puzzles);
    // `made` puzzles in all; `message` says why for End::Failed.
    void finished(veltrum::MakerRun::End end, qint64 made, const QString& message);

private:
    void work();
    void deliverQueued();

    maker::MakerOptions m_options;
    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    std::vector<maker::MadePuzzle> m_queued; // guarded by m_mutex
    std::thread m_thread;
};

} // namespace veltrum
