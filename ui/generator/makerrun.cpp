/*
 * Runs maker::makePuzzles on a worker thread and passes its puzzles on in batches. The worker
 * appends to m_queued under the mutex and posts deliverQueued to the thread this object lives in;
 * that call takes the whole queue and emits it. When the maker returns or throws, one last posted
 * call delivers what is left, joins the thread and emits finished. The only other state both
 * threads touch is the atomic m_cancel.
 */
#include "makerrun.h"

#include "ui/shared/textconversion.h"

namespace veltrum {

MakerRun::MakerRun(maker::MakerOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {}

// The join must come before the members go, since the thread uses the queue, the mutex and the
// flag until it ends. Calls it posted that have not run yet are discarded by Qt together with the
// object.
MakerRun::~MakerRun() {
    m_cancel = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

// Once per object: assigning to a std::thread that is still joinable ends the program, and
// m_cancel is never set back to false.
void MakerRun::start() {
    m_thread = std::thread([this] { work(); });
}

void MakerRun::stop() {
    m_cancel = true;
}

void MakerRun::work() {
    maker::MakerOptions options = m_options;
    options.cancel = &m_cancel;
    End how = End::Completed;
    QString message;
    qint64 made = 0;
    try {
        const maker::MakerResult result =
            maker::makePuzzles(options, [this](const maker::MadePuzzle& puzzle) {
                bool first = false;
                {
                    const std::lock_guard lock(m_mutex);
                    // Only the puzzle that finds the queue empty posts a call. Three puzzles made
                    // before the GUI thread gets round to it cost one call and arrive as one batch
                    // of three.
                    first = m_queued.empty();
                    m_queued.push_back(puzzle);
                }
                if (first) {
                    QMetaObject::invokeMethod(this, &MakerRun::deliverQueued, Qt::QueuedConnection);
                }
                return true;
            });
        made = result.made;
        // The error is looked at first, so a run that reports both an error and a cancel ends as
        // Failed.
        if (!result.error.empty()) {
            how = End::Failed;
            message = fromCp932(result.error);
        } else if (result.cancelled) {
            how = End::Stopped;
        }
    } catch (const std::exception& failure) {
        how = End::Failed;
        message = QString::fromUtf8(failure.what());
    }
    QMetaObject::invokeMethod(
        this,
        [this, how, made, message] {
            deliverQueued();
            if (m_thread.joinable()) {
                m_thread.join();
            }
            emit finished(how, made, message);
        },
        Qt::QueuedConnection);
}

void MakerRun::deliverQueued() {
    std::vector<maker::MadePuzzle> batch;
    {
        const std::lock_guard lock(m_mutex);
        // The swap empties the queue, which makes the next puzzle post a new call. Emitting after
        // the lock is released keeps slow slots from holding up the maker.
        batch.swap(m_queued);
    }
    if (!batch.empty()) {
        emit puzzlesMade(batch);
    }
}

} // namespace veltrum
