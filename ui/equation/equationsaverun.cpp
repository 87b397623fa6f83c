/*
 * Writes the solutions to a file on a worker thread that uses only the run's own members. The save
 * succeeds only when opening, writing and committing all do; otherwise the writer is dropped
 * uncommitted. Outcome and error are plain fields, to be read after finished().
 */
#include "equationsaverun.h"

#include "files/safewrite.h"

#include <QThread>

#include <cerrno>
#include <new>
#include <utility>

namespace veltrum {

EquationSaveRun::EquationSaveRun(const equation::Puzzle& puzzle, PackedSolutions solutions,
                                 std::string statusLine, TextEncoding encoding, std::string path,
                                 QObject* parent)
    : QObject(parent), m_puzzle(puzzle), m_solutions(std::move(solutions)),
      m_statusLine(std::move(statusLine)), m_encoding(encoding), m_path(std::move(path)) {}

EquationSaveRun::~EquationSaveRun() {
    // The thread works on this object's members, so it must have ended before they are destroyed.
    cancel();
    wait();
}

void EquationSaveRun::start() {
    m_thread = QThread::create([this] { save(); });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, &EquationSaveRun::finished);
    m_thread->start();
}

void EquationSaveRun::wait() {
    if (m_thread) {
        m_thread->wait();
    }
}

void EquationSaveRun::save() {
    SafeWriter file; // undone when left without a commit
    try {
        if (file.open(m_path, WriteMode::Overwrite) &&
            writeSolutionsText(m_puzzle, m_solutions, m_statusLine, m_encoding, file, &m_cancel) &&
            file.commit()) {
            m_outcome = Outcome::Saved;
            return;
        }
        m_error = file.error();
    } catch (const std::bad_alloc&) {
        m_error = ENOMEM;
    }
    // A set cancel flag takes precedence: an attempt that did not commit then counts as cancelled,
    // whatever error was stored.
    m_outcome = m_cancel.load() ? Outcome::Cancelled : Outcome::Failed;
}

} // namespace veltrum
